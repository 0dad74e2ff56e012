/*
 * Condenses one finished tile-colour pass into index and colour pairs in rising index order, which
 * CopyTo then replays into an output array.
 */
#include "app/views/scenes/logic/TileColourMap.h"

#include <cstring>

void TileColourMap::Collect(const std::vector<int32_t>& colours)
{
    // A second Collect replaces the earlier list.
    m_covered.clear();
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] != 0)
            m_covered.emplace_back(uint32_t(i), colours[i]);
    m_ready = true;
}

void TileColourMap::CopyTo(uint8_t* output) const
{
    for (const auto& [index, colour] : m_covered)
        std::memcpy(output + size_t(index) * sizeof(int32_t), &colour, sizeof colour);
}
