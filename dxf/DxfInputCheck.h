#pragma once
// internal: a look at the groups of a DXF file as the parser reads them. The parser sizes its
// vertex, knot, control-point, fit-point and leader-vertex arrays from counts in the file without
// checking them: a count near 2^30 overflows its size arithmetic and writes past the array, a
// large one asks for gigabytes. Every such item takes at least one group of two lines, so a count
// above a quarter of the file size cannot be honest and the file is refused.
//
// The parser hands every group to its adapter before it acts on the group itself, so the check
// sees exactly the groups the parser sees, in the one read of the file, and stops the read
// (by throwing Refused out of the adapter) before a dishonest count sizes anything.

#include <QString>
#include <string>

class DxfInputCheck
{
public:
    // Why a file was refused; thrown from Take through the parser to the reader.
    struct Refused
    {
        QString why;
    };

    explicit DxfInputCheck(long long fileSize);

    // One group as the parser reads it, before the parser acts on it; throws Refused.
    void Take(unsigned int groupCode, const std::string& value);

private:
    enum class Sizing { None, LwPolyline, Spline, Leader };
    static Sizing SizingOf(const std::string& entity);
    bool SizesAnArray(unsigned int groupCode) const;

    long long m_limit;
    Sizing m_sizing = Sizing::None; // of the entity being read
    std::string m_entity;
    long long m_pair = 0;
};
