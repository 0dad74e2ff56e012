#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// Lines of the goal table a benchmark program prints after its run: each measured figure beside
// its floor or peer and the goal it is held to.
namespace GoalTable {

inline std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline void Add(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Add(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Lines().push_back(line);
}

} // namespace GoalTable
