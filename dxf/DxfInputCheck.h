#pragma once
// internal: a look over a DXF file before the parser reads it. The parser sizes its vertex, knot,
// control-point, fit-point and leader-vertex arrays from counts in the file without checking
// them: a count near 2^30 overflows its size arithmetic and writes past the array, a large one
// asks for gigabytes. Every such item takes at least one group of two lines, so a count above a
// quarter of the file size cannot be honest and the file is refused.

#include <QString>
#include <string>

class DxfInputCheck
{
public:
    // Empty when the parser may read `path`, else why not. Reads the file the way the parser
    // does, line pair by line pair, so both see the same groups.
    static QString CheckCounts(const std::string& path);
};
