#include "dxf/DxfInputCheck.h"

#include <cstdlib>

// The entities with groups whose value sizes an array.
DxfInputCheck::Sizing DxfInputCheck::SizingOf(const std::string& entity)
{
    if (entity == "LWPOLYLINE") {
        return Sizing::LwPolyline;
    }
    if (entity == "SPLINE") {
        return Sizing::Spline;
    }
    if (entity == "LEADER") {
        return Sizing::Leader;
    }
    return Sizing::None;
}

bool DxfInputCheck::SizesAnArray(unsigned int groupCode) const
{
    switch (m_sizing) {
    case Sizing::LwPolyline:
        return groupCode == 90;
    case Sizing::Spline:
        return groupCode == 72 || groupCode == 73 || groupCode == 74;
    case Sizing::Leader:
        return groupCode == 76;
    default:
        return false;
    }
}

namespace {

// The parser's own conversions: strtol in base 10, narrowed to int.
int ParserInt(const std::string& text)
{
    return int(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

DxfInputCheck::DxfInputCheck(long long fileSize)
    : m_limit(fileSize / 4)
{
}

void DxfInputCheck::Take(unsigned int groupCode, const std::string& value)
{
    ++m_pair;
    // The parser starts a new object at group 9 as well as at group 0.
    if (groupCode == 0 || groupCode == 9) {
        m_entity = value;
        m_sizing = SizingOf(value);
    } else if (SizesAnArray(groupCode) && ParserInt(value) > m_limit) {
        throw Refused { QStringLiteral("Count %1 of group %2 in %3 (group pair %4) exceeds what "
                                       "the file can hold")
                            .arg(ParserInt(value))
                            .arg(groupCode)
                            .arg(QString::fromStdString(m_entity))
                            .arg(m_pair) };
    }
}
