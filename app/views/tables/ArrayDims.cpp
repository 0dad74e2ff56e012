// Dimensions and element reads of the model arrays that tables show.

#include "app/views/tables/ArrayDims.h"

#include "app/core/PlotData.h"
#include "app/core/SimPanelParam.h"
#include "app/views/shared/ModelValueRead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ArrayDims {

namespace {

int At(const QVector<int32_t>& list, int index, int fallback)
{
    // Only the upper end is tested, so the index must not be negative.
    return index < list.size() ? list[index] : fallback;
}

} // namespace

Layout FromItem(const QVector<int32_t>& idata, QStringList* problems)
{
    // Corrections are made whether or not the caller asked for the texts; a null `problems` only
    // drops them.
    auto report = [problems](const QString& text) {
        if (problems)
            problems->append(text);
    };
    Layout layout;
    // The count is settled first, since it decides how many sizes are read and later bounds X and
    // Y.
    int count = At(idata, 2, 1);
    if (count < 1 || count > kMaxDims) {
        report(QString("dimension count %1 outside 1 to 4").arg(count));
        count = std::clamp(count, 1, kMaxDims);
    }
    for (int k = 0; k < count; ++k) {
        int size = At(idata, 3 + k, 0);
        if (size < 1) {
            report(QString("size of dimension %1 is missing or below 1").arg(k + 1));
            size = 1;
        }
        layout.dims.sizes[k] = size;
    }
    // The second dimension is added before X and Y are clamped, so that Y = 2 stays valid. Entries
    // 1, 2, 1, 5 give a 5 x 1 array with X = 1 and Y = 2.
    if (count == 1) {
        count = 2;
        layout.dims.sizes[1] = 1;
    }
    layout.dims.count = count;

    int x = At(idata, 0, 1);
    int y = At(idata, 1, 2);
    if (x < 1 || y < 1)
        report("X or Y dimension below 1");
    x = std::clamp(x, 1, count);
    y = std::clamp(y, 1, count);
    // This test must follow the clamping, which can itself make the two equal: X = 3 and Y = 4
    // with two dimensions both become 2, and Y then moves to 1.
    if (x == y) {
        report("X and Y dimensions are the same");
        y = x == 1 ? 2 : 1;
    }
    layout.xDim = x;
    layout.yDim = y;
    return layout;
}

int64_t ElementCount(const BLOCK_PORT_DIM_SIZE& dims)
{
    int64_t total = 1;
    // A negative size counts as 0 and makes the whole product 0; a count of 0 leaves 1.
    for (int k = 0; k < dims.count && k < kMaxDims; ++k)
        total *= std::max(dims.sizes[k], 0);
    return total;
}

int64_t Position(const BLOCK_PORT_DIM_SIZE& dims, const int indices[kMaxDims])
{
    int64_t position = 0;
    // Going from the last dimension down multiplies the higher indices by the sizes below them.
    // For sizes 3 and 4 with indices 2 and 1, position goes from 1 to 1 x 3 + 2 = 5.
    for (int k = kMaxDims - 1; k >= 0; --k) {
        const int size = k < dims.count ? dims.sizes[k] : 1;
        const int index = k < dims.count ? indices[k] : 0;
        // A dimension of size 0 has no valid index, so it gives -1 too.
        if (index < 0 || index >= size)
            return -1;
        position = position * size + index;
    }
    return position;
}

int ElementType(int itemType, const SIM_PANEL_PARAM& run)
{
    if (itemType == 2)
        return run.types_64bit ? 4 : 3;
    if (itemType == 5)
        return run.types_64bit ? 8 : 7;
    return itemType;
}

namespace {

template <typename Word> void LoadWord(const char* element, unsigned char* copy)
{
    // The element must be aligned to its own width for this load.
    const Word word = __atomic_load_n(reinterpret_cast<const Word*>(element), __ATOMIC_RELAXED);
    std::memcpy(copy, &word, sizeof word);
}

} // namespace

float ReadElement(const void* data, int type, int64_t position, const SIM_PANEL_PARAM& run)
{
    // The same decoding as a plot channel's samples, at the element's byte offset. The model
    // writes the element meanwhile without a lock: it is taken with one aligned load of its
    // width first, as the meters do.
    const int bytes = ModelElementSize(type);
    // The position is not checked here, so a caller must first rule out the -1 that Position can
    // return. Position 5 of an 8-byte type starts at byte 40.
    const char* element = static_cast<const char*>(data) + position * bytes;
    // Eight bytes fit the widest type, and decoding works on this private copy, so a write by the
    // model in between cannot change it.
    alignas(8) unsigned char copy[8] = {};
    if (bytes == 8)
        LoadWord<uint64_t>(element, copy);
    else if (bytes == 4)
        LoadWord<uint32_t>(element, copy);
    else if (bytes == 2)
        LoadWord<uint16_t>(element, copy);
    else
        LoadWord<uint8_t>(element, copy);
    return PlotData::DecodeValue(copy, uint32_t(type), run);
}

} // namespace ArrayDims
