#include "dxf/DxfInputCheck.h"

#include <cstdio>
#include <cstdlib>
#include <dxflib/dl_dxf.h>
#include <memory>
#include <sys/stat.h>

namespace {

// The groups whose value sizes an array, by the entity that they belong to.
bool SizesAnArray(const std::string& entity, unsigned int groupCode)
{
    if (entity == "LWPOLYLINE") {
        return groupCode == 90;
    }
    if (entity == "SPLINE") {
        return groupCode == 72 || groupCode == 73 || groupCode == 74;
    }
    if (entity == "LEADER") {
        return groupCode == 76;
    }
    return false;
}

// The parser's own conversions: strtol in base 10, narrowed to int.
int ParserInt(const std::string& text)
{
    return int(std::strtol(text.c_str(), nullptr, 10));
}

long long FileSize(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (long long)info.st_size : 0;
}

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

QString DxfInputCheck::CheckCounts(const std::string& path)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rt"));
    if (!file) {
        return QStringLiteral("Cannot open DXF file");
    }
    const long long limit = FileSize(path) / 4;
    std::string code, value, entity;
    long long pair = 0;
    // The parser's loop: two stripped lines per group until the end of the file.
    while (true) {
        if (DL_Dxf::getStrippedLine(code, DL_DXF_MAXLINE, file.get())
            && DL_Dxf::getStrippedLine(value, DL_DXF_MAXLINE, file.get(), false)) {
            ++pair;
            const unsigned int groupCode = (unsigned int)ParserInt(code);
            // dxflib starts a new object at group 9 as well as at group 0.
            if (groupCode == 0 || groupCode == 9) {
                entity = value;
            } else if (SizesAnArray(entity, groupCode) && ParserInt(value) > limit) {
                return QStringLiteral("Count %1 of group %2 in %3 (group pair %4) exceeds what "
                                      "the file can hold")
                    .arg(ParserInt(value))
                    .arg(groupCode)
                    .arg(QString::fromStdString(entity))
                    .arg(pair);
            }
        }
        if (std::feof(file.get())) {
            return {};
        }
    }
}
