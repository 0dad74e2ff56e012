#pragma once

#include "app/views/scenes/logic/Scene2DArrays.h"
#include "app/views/scenes/logic/SceneFrame.h"

#include <atomic>
#include <cstdint>

// The model's arrays of one 2-D scene: what the model handed with its last update (the array
// pointers and the counts, checked and copied at once), and the copy of their current contents
// into a SceneFrame at each repaint. The arrays are read in place, one aligned load per element,
// while the model may be writing them; a text is read up to its first zero byte. Counts below 0
// count as 0 and groups are cut to SceneLimits::kMaxGroupElements; an int or float array that is
// not 4-byte aligned is not read; texts past SceneLimits::kMaxFrameTextBytes in one copy stay
// empty; each of these is noted once in Notes(). At the end of a run (Suspend) and at clean-up
// (Drop) reading stops, so a repaint then draws the last copy and reads no model memory.
//
// Threads: Set on the model thread, the others on the GUI thread; the caller holds the scene's
// lock around every call but Notes(). No allocation but the frame's buffers growing.
class SceneModelData
{
public:
    enum Note : uint32_t { kNegativeCount = 1, kCountCut = 2, kMisaligned = 4, kTextCut = 8 };

    // The scene's text record length L, its number of shown tiles and tile text length T.
    SceneModelData(int32_t textRecordLength, int64_t tileCount, int32_t tileTextLength);

    void Set(const Scene2DArrays& arrays);
    void Suspend() { m_reading = false; }
    // A run starts: the arrays the model handed, if any, are read again.
    void Resume() { m_reading = m_held; }
    void Drop();

    // Copies what the model's arrays hold now; false (the frame unchanged) while not reading.
    bool CopyInto(SceneFrame& frame) const;
    bool Reading() const { return m_reading; }
    // The notes so far (any thread).
    uint32_t Notes() const { return m_notes.load(std::memory_order_relaxed); }

private:
    struct Kind
    {
        const float* values = nullptr;
        const int32_t* attributes = nullptr;
        int32_t counts[SceneFrame::kGroups] = {};
    };

    void CheckCounts(const int* counts, int32_t* checked);
    template <typename T> const T* Aligned(T* array);
    void CopyShapes(int kind, SceneFrame::Shapes& out) const;
    void CopyTexts(SceneFrame& frame) const;
    void CopyTiles(SceneFrame& frame) const;
    SceneFrame::Text CopyText(const uint8_t* text, int32_t length, std::vector<char>& chars) const;
    void Note(uint32_t note) const { m_notes.fetch_or(note, std::memory_order_relaxed); }

    const int32_t m_textStride;
    const int64_t m_tileCount;
    const int32_t m_tileTextLength;
    Kind m_kinds[SceneFrame::kKinds];
    const float* m_textPositions = nullptr;
    const uint8_t* m_textRecords = nullptr;
    int32_t m_textCounts[SceneFrame::kGroups] = {};
    const uint8_t* m_tileRecords = nullptr;
    bool m_held = false; // the model handed arrays since the last Drop
    bool m_reading = false;
    mutable std::atomic<uint32_t> m_notes { 0 };
};
