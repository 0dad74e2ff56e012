// Fuzz target: mutated DXF text through the whole import (parser, entity conversion, hatch
// resolution) and the tile-colour pass. The import reads from a path, so each input is written to
// one scratch file first.

#include "dxf/DxfFileRead.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/qorv-fuzz-dxf-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) {
            std::abort();
        }
        close(fd);
        return std::string(name);
    }();
    return path;
}

void ColourTiles(DxfFileRead& reader)
{
    SC2DTILE_BKCOLOR tiles[4];
    int32_t colours[4] = {};
    QVector<SC2DTILE_BKCOLOR*> records;
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 9; ++i) {
            tiles[t].x[i] = float(t * 5 + i % 3);
            tiles[t].y[i] = float(i / 3);
        }
        tiles[t].colour = &colours[t];
        records.append(&tiles[t]);
    }
    reader.UpdateTileBkColor(records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(ScratchPath().c_str(), "wb");
    if (!out) {
        return 0;
    }
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    DxfFileRead reader;
    reader.Import(QString::fromStdString(ScratchPath()), 2.0f, 1.0f, 1.0f, 30.0f, 5.0f, -5.0f);
    if (reader.imported) {
        ColourTiles(reader);
    }
    return 0;
}
