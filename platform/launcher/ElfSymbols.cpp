/*
 * Reads an ELF64 file whole into memory, walks its section headers to the first dynamic symbol
 * table and appends the undefined names that begin with the prefix. Section locates a header in
 * the image and Inside checks a section's contents against the image's length. The names come from
 * the string table that the symbol table's sh_link points to.
 */
#include "platform/launcher/ElfSymbols.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>

namespace {

// Section header i, or null when it lies outside the file.
const Elf64_Shdr* Section(const std::string& image, const Elf64_Ehdr& header, unsigned i)
{
    const uint64_t at = header.e_shoff + uint64_t(i) * header.e_shentsize;
    if (header.e_shentsize != sizeof(Elf64_Shdr) || i >= header.e_shnum
        || at + sizeof(Elf64_Shdr) > image.size())
        return nullptr;
    return reinterpret_cast<const Elf64_Shdr*>(image.data() + at);
}

bool Inside(const std::string& image, const Elf64_Shdr& section)
{
    // The offset test must come first, since it keeps the unsigned subtraction from wrapping. In a
    // 1000-byte image, offset 900 with size 200 fails, because only 100 bytes remain.
    return section.sh_offset <= image.size() && section.sh_size <= image.size() - section.sh_offset;
}

} // namespace

bool UndefinedDynamicSymbols(const std::string& path, const std::string& prefix,
    std::vector<std::string>& names, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const std::string image(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    if (image.size() < sizeof(header) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0
        || image[EI_CLASS] != ELFCLASS64) {
        error = "not an ELF64 object";
        return false;
    }
    std::memcpy(&header, image.data(), sizeof(header));
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr* symbols = Section(image, header, i);
        if (!symbols || symbols->sh_type != SHT_DYNSYM)
            continue;
        const Elf64_Shdr* strings = Section(image, header, symbols->sh_link);
        if (!strings || !Inside(image, *symbols) || !Inside(image, *strings))
            break;
        const char* text = image.data() + strings->sh_offset;
        const uint64_t count = symbols->sh_size / sizeof(Elf64_Sym);
        for (uint64_t s = 0; s < count; ++s) {
            Elf64_Sym symbol;
            std::memcpy(
                &symbol, image.data() + symbols->sh_offset + s * sizeof(Elf64_Sym), sizeof(symbol));
            // The table's reserved first entry passes here, being undefined with an empty name; a
            // non-empty prefix then drops it.
            if (symbol.st_shndx != SHN_UNDEF || symbol.st_name >= strings->sh_size)
                continue;
            const std::string name(text + symbol.st_name,
                strnlen(text + symbol.st_name, strings->sh_size - symbol.st_name));
            if (name.compare(0, prefix.size(), prefix) == 0)
                names.push_back(name);
        }
        // Success means that a table was read, even if no name matched. Later tables are not
        // looked at.
        return true;
    }
    error = "no dynamic symbol table";
    return false;
}
