#pragma once

#include "app/views/PanelKindNotice.h"

#include <QString>

class ViewFamily;
struct SubWindowBuild;

// The sub-window types of "simpnl.cfg" (1 to 8): each type with its name and, once its view
// family exists, the family that builds it. A type without a family is reported once as not
// available yet; a type outside the table (9 and any other) builds nothing. GUI thread only;
// the families are not owned.
class SubWindowTable
{
public:
    static constexpr int kFirstType = 1;
    static constexpr int kLastType = 8;

    // The name of a sub-window type ("Controls", "Time plotter", ...), empty outside the table.
    static QString KindName(int type);

    // Makes `family` the builder of every sub-window type it names.
    void AddFamily(ViewFamily* family);
    // Builds the sub-window through its family, or reports its kind once; false when nothing
    // was built.
    bool Build(const SubWindowBuild& build);
    const PanelKindNotice& Notice() const { return m_notice; }

private:
    ViewFamily* m_families[kLastType - kFirstType + 1] = {};
    PanelKindNotice m_notice;
};
