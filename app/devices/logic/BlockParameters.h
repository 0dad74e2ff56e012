#pragma once

#include <QString>
#include <cstdint>

struct PARA_DLG_DATA;
struct PARA_ENTITY;

// Reads an other block's parameter tables by position (group g, entry e, both from 0) as the
// device factories take them: the entry's text, the text as a base-10 integer or a float (0 when
// it is not a number), or the entry's number. Every position a factory reads is asked for with
// Require first, so a block that lacks it is refused with its name instead of read past the end.
//
// Threads: GUI thread, during panel building; the tables belong to the caller.
class BlockParameters
{
public:
    explicit BlockParameters(const PARA_DLG_DATA& data);

    // True when every entry from (group, 0) to (group, lastEntry) exists; otherwise false, and
    // Missing() names the first that does not.
    bool Require(int group, int lastEntry);
    // "group 0, entry 4" for the first position Require did not find; empty when none.
    const QString& Missing() const { return m_missing; }

    QString Text(int group, int entry) const;
    int Int(int group, int entry) const;
    double Float(int group, int entry) const;
    int32_t Number(int group, int entry) const;

private:
    const PARA_ENTITY* Entry(int group, int entry) const;

    const PARA_DLG_DATA& m_data;
    QString m_missing;
};
