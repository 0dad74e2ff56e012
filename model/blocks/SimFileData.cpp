/*
 * Wraps one stdio stream that Open creates and Close gives up, with m_file null whenever no stream
 * is open. Reads and writes count bytes, so a result below the requested count means the end of
 * the file or an error.
 */
#include "model/blocks/SimFileData.h"

#include <limits>

namespace {

const char* ModeText(int mode)
{
    switch (mode) {
    case SimFileData::ModeWrite:
        return "wb";
    case SimFileData::ModeAppend:
        return "ab";
    case SimFileData::ModeReadUpdate:
        return "rb+";
    default:
        return "rb";
    }
}

} // namespace

SimFileData::~SimFileData()
{
    Close();
}

bool SimFileData::Open(const char* path, int mode)
{
    Close(); // a replaced stream would otherwise stay open for good
    if (path == nullptr)
        return false;
    m_file = std::fopen(path, ModeText(mode));
    return m_file != nullptr;
}

int SimFileData::Close()
{
    if (m_file == nullptr)
        return 0;
    const int result = std::fclose(m_file);
    // fclose gives up the stream even when it fails, so the pointer must not be used again.
    m_file = nullptr;
    return result;
}

int64_t SimFileData::GetFileSize()
{
    if (m_file == nullptr)
        return 0;
    // The size is found by seeking to the end, so the position is saved first and restored
    // afterwards.
    const off_t position = ftello(m_file);
    if (position < 0 || fseeko(m_file, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ftello(m_file);
    fseeko(m_file, position, SEEK_SET);
    return size < 0 ? 0 : static_cast<int64_t>(size);
}

int SimFileData::Seek(uint64_t offset)
{
    if (m_file == nullptr)
        return 0;
    // Checked before the cast, which could turn a huge offset into a negative one.
    if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        return -1;
    return fseeko(m_file, static_cast<off_t>(offset), SEEK_SET);
}

int SimFileData::SeekToEof()
{
    if (m_file == nullptr)
        return 0;
    return fseeko(m_file, 0, SEEK_END);
}

uint64_t SimFileData::Read(void* buffer, uint64_t count)
{
    if (m_file == nullptr || buffer == nullptr)
        return 0;
    return std::fread(buffer, 1, static_cast<size_t>(count), m_file);
}

uint64_t SimFileData::Write(const void* data, uint64_t count)
{
    if (m_file == nullptr || data == nullptr)
        return 0;
    return std::fwrite(data, 1, static_cast<size_t>(count), m_file);
}
