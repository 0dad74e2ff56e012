#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The colours that the static drawing gives the tiles of the tile-colour grid, found once: the
// model's output array then only receives a copy of them, without redoing shapes x tiles work on
// every update. Entries that no filled shape covers are never written (the model's values stay).
// Used by the model thread that updates the scene, under the scene's own lock.
class TileColourMap
{
public:
    bool Ready() const { return m_ready; }
    // Takes the result of the tile-colour pass over a grid whose colour words were all 0 before
    // it: a filled shape's colour has alpha above 0, so every word that is not 0 was written.
    void Collect(const std::vector<int32_t>& colours);
    // Writes the covered tiles' colours into `output` (4 bytes per tile, the machine's byte
    // order, at 4 x the tile's index); no allocation, any alignment.
    void CopyTo(uint8_t* output) const;
    size_t Covered() const { return m_covered.size(); }

private:
    std::vector<std::pair<uint32_t, int32_t>> m_covered; // tile index, ARGB
    bool m_ready = false;
};
