#pragma once

#include <QString>
#include <cstdint>

struct PARA_DLG_DATA;
struct PARA_ENTITY;

// Reads an other block's parameter tables by position, as the device factories name them
// ("G1.E3": entry 3 of group 1, both from 0). A group or entry that the tables lack reads as an
// empty text and 0, so a short table never reaches past its lists.
//
// Threads: GUI thread, during panel building; borrows the tables for its lifetime.
class BlockParameters
{
public:
    explicit BlockParameters(const PARA_DLG_DATA& data)
        : m_data(data)
    {
    }

    // Whether the tables have the entry (an empty entry is there).
    bool Has(int group, int entry) const;
    // "group 0, entry 4" for the first of the entries (group, 0) to (group, lastEntry) that the
    // tables lack, so a factory can refuse a short block by name; empty when all are there.
    QString FirstMissing(int group, int lastEntry) const;
    // The entry's text as written.
    QString Text(int group, int entry) const;
    // The text read as a base-10 integer, unsigned, or as a float; 0 when it is not such a
    // number (or does not fit).
    int32_t Int(int group, int entry) const;
    uint32_t Unsigned(int group, int entry) const;
    float Float(int group, int entry) const;
    // The entry's number.
    int32_t Number(int group, int entry) const;

private:
    const PARA_ENTITY* Entity(int group, int entry) const;

    const PARA_DLG_DATA& m_data;
};
