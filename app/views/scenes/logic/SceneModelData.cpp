/*
 * Remembers where the model's arrays lie and copies their contents out on request. Set checks the
 * pointers and takes the counts at once; CopyInto later sizes the frame's buffers from those
 * stored counts and loads the elements themselves. Shapes, texts and tiles are copied in that
 * order, with texts and tile labels appended to one shared character buffer. Suspend, Resume and
 * Drop switch the reading through m_reading, and m_held records whether there is anything to
 * resume.
 */
#include "app/views/scenes/logic/SceneModelData.h"

#include "app/views/scenes/logic/SceneLimits.h"

#include <algorithm>
#include <cstring>

namespace {

// The atomic load gives a whole old or new value even while the model writes the word. Relaxed
// order promises nothing between words, so one copy may mix elements of two updates. The address
// must be 4-byte aligned.
uint32_t LoadWord(const void* address)
{
    return __atomic_load_n(static_cast<const uint32_t*>(address), __ATOMIC_RELAXED);
}

uint8_t LoadByte(const uint8_t* address)
{
    return __atomic_load_n(address, __ATOMIC_RELAXED);
}

bool WordAligned(const void* address)
{
    return reinterpret_cast<uintptr_t>(address) % sizeof(uint32_t) == 0;
}

// A 32-bit word at any address in the machine's byte order: one aligned load where it can be.
uint32_t LoadAnyWord(const uint8_t* address)
{
    if (WordAligned(address))
        return LoadWord(address);
    const uint8_t bytes[4] = { LoadByte(address), LoadByte(address + 1), LoadByte(address + 2),
        LoadByte(address + 3) };
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Moves raw 32-bit patterns, so floats arrive bit for bit. With a count of 0 nothing is loaded,
// which is why callers may pass a null `from` then.
template <typename T> void CopyWords(const T* from, size_t count, std::vector<T>& to)
{
    static_assert(sizeof(T) == sizeof(uint32_t));
    to.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t bits = LoadWord(from + i);
        std::memcpy(&to[i], &bits, sizeof bits);
    }
}

int64_t Total(const int32_t* counts)
{
    int64_t total = 0;
    for (int g = 0; g < SceneFrame::kGroups; ++g)
        total += counts[g];
    return total;
}

} // namespace

// A text record is one flag byte followed by L characters: L = 20 gives a stride of 21. The clamps
// keep strides and counts within bounds whatever the caller passes.
SceneModelData::SceneModelData(int32_t textRecordLength, int64_t tileCount, int32_t tileTextLength)
    : m_textStride(std::clamp(textRecordLength, 0, SceneLimits::kMaxRecordLength) + 1)
    , m_tileCount(std::clamp<int64_t>(tileCount, 0, SceneLimits::kMaxTiles))
    , m_tileTextLength(std::clamp(tileTextLength, 0, SceneLimits::kMaxRecordLength))
{
}

template <typename T> const T* SceneModelData::Aligned(T* array)
{
    // A null array passes through without a note; a misaligned one is noted and then treated like
    // a missing one.
    if (array && !WordAligned(array)) {
        Note(kMisaligned);
        return nullptr;
    }
    return array;
}

void SceneModelData::CheckCounts(const int* counts, int32_t* checked)
{
    // Missing or misaligned counts read as four zeros. Otherwise -3 becomes 0 and 70000 becomes
    // 65536, each with its note.
    const int* words = Aligned(counts);
    for (int g = 0; g < SceneFrame::kGroups; ++g) {
        const int32_t count = words ? int32_t(LoadWord(words + g)) : 0;
        if (count < 0)
            Note(kNegativeCount);
        if (count > SceneLimits::kMaxGroupElements)
            Note(kCountCut);
        checked[g] = std::clamp(count, 0, SceneLimits::kMaxGroupElements);
    }
}

// Replaces every stored pointer and count, and turns reading on even after a Suspend. The
// tile-colour output is not kept here.
void SceneModelData::Set(const Scene2DArrays& a)
{
    float* const values[SceneFrame::kKinds]
        = { a.pointData, a.lineData, a.circleData, a.squareData, a.wedgeData };
    int* const attributes[SceneFrame::kKinds]
        = { a.pointInfo, a.lineInfo, a.circleInfo, a.squareInfo, a.wedgeInfo };
    int* const counts[SceneFrame::kKinds]
        = { a.pointCounts, a.lineCounts, a.circleCounts, a.squareCounts, a.wedgeCounts };
    for (int k = 0; k < SceneFrame::kKinds; ++k) {
        m_kinds[k].values = Aligned(values[k]);
        m_kinds[k].attributes = reinterpret_cast<const int32_t*>(Aligned(attributes[k]));
        CheckCounts(counts[k], m_kinds[k].counts);
    }
    m_textPositions = Aligned(a.textData);
    m_textRecords = a.textChars;
    CheckCounts(a.textCounts, m_textCounts);
    m_tileRecords = a.tiles;
    m_held = true;
    m_reading = true;
}

void SceneModelData::Drop()
{
    // Clearing m_held along with the pointers makes a later Resume leave reading off until the
    // next Set.
    for (Kind& kind : m_kinds)
        kind = Kind();
    m_textPositions = nullptr;
    m_textRecords = nullptr;
    std::fill(m_textCounts, m_textCounts + SceneFrame::kGroups, 0);
    m_tileRecords = nullptr;
    m_held = false;
    m_reading = false;
}

bool SceneModelData::CopyInto(SceneFrame& frame) const
{
    // Returning before anything is cleared leaves the frame's last copy intact.
    if (!m_reading)
        return false;
    // Cleared once per copy, because the texts and labels store offsets into this buffer. Texts
    // are copied first, so labels get only the room they leave.
    frame.chars.clear();
    for (int k = 0; k < SceneFrame::kKinds; ++k)
        CopyShapes(k, frame.shapes[k]);
    CopyTexts(frame);
    CopyTiles(frame);
    return true;
}

void SceneModelData::CopyShapes(int kind, SceneFrame::Shapes& out) const
{
    const Kind& in = m_kinds[kind];
    const bool arrays = in.values && in.attributes;
    // If either array is missing, all counts become 0, so the copies below never touch a null
    // pointer.
    for (int g = 0; g < SceneFrame::kGroups; ++g)
        out.counts[g] = arrays ? in.counts[g] : 0;
    const int64_t total = Total(out.counts);
    // Line counts of 3, 5, 0 and 2 give 10 elements, hence 40 floats, but only 5 attribute words,
    // since the groups share them.
    const int32_t largest = *std::max_element(out.counts, out.counts + SceneFrame::kGroups);
    CopyWords(in.values, size_t(total * SceneFrame::FloatsPer(kind)), out.values);
    CopyWords(in.attributes, size_t(largest), out.attributes);
}

SceneFrame::Text SceneModelData::CopyText(
    const uint8_t* text, int32_t length, std::vector<char>& chars) const
{
    SceneFrame::Text copy;
    copy.start = uint32_t(chars.size());
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t c = LoadByte(text + i);
        if (c == 0)
            break;
        // A text that does not fit is removed whole, not shortened, and its characters are given
        // back, so a later, shorter one may still fit.
        if (int64_t(chars.size()) >= SceneLimits::kMaxFrameTextBytes) {
            Note(kTextCut);
            chars.resize(copy.start);
            return SceneFrame::Text { 0, copy.start, 0 };
        }
        chars.push_back(char(c));
    }
    copy.length = uint32_t(chars.size()) - copy.start;
    return copy;
}

void SceneModelData::CopyTexts(SceneFrame& frame) const
{
    const bool arrays = m_textPositions && m_textRecords;
    for (int g = 0; g < SceneFrame::kGroups; ++g)
        frame.textCounts[g] = arrays ? m_textCounts[g] : 0;
    const int64_t total = Total(frame.textCounts);
    CopyWords(m_textPositions, size_t(total * 2), frame.textPositions);
    frame.texts.resize(size_t(total));
    for (int64_t k = 0; k < total; ++k) {
        // The record index runs on across the groups, so only the total matters here.
        const uint8_t* record = m_textRecords + k * m_textStride;
        const uint8_t flags = LoadByte(record);
        // Bit 0 marks a shown text; without it the characters are not read.
        frame.texts[size_t(k)] = (flags & 1) ? CopyText(record + 1, m_textStride - 1, frame.chars)
                                             : SceneFrame::Text { 0, 0, 0 };
        // Set after the copy, because CopyText returns a Text with flags 0.
        frame.texts[size_t(k)].flags = flags;
    }
}

void SceneModelData::CopyTiles(SceneFrame& frame) const
{
    frame.tileRecords = m_tileRecords != nullptr;
    const size_t tiles = m_tileRecords ? size_t(m_tileCount) : 0;
    // A tile record is a 4-byte colour followed by T label bytes. With T = 10 the second record
    // starts at byte 14, so the colour may be unaligned and needs LoadAnyWord.
    const size_t stride = size_t(m_tileTextLength) + 4;
    frame.tileColours.resize(tiles);
    frame.tileLabels.resize(tiles);
    for (size_t i = 0; i < tiles; ++i) {
        const uint8_t* record = m_tileRecords + i * stride;
        const uint32_t colour = LoadAnyWord(record);
        frame.tileColours[i] = colour;
        // A zero top byte, the alpha of the colour, marks a hidden tile: its label is skipped and
        // uses up no text room.
        frame.tileLabels[i] = (colour >> 24) != 0
            ? CopyText(record + 4, m_tileTextLength, frame.chars)
            : SceneFrame::Text {};
    }
}
