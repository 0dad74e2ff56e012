/*
 * Routes each sub-window to the view family that builds its type. Types 1 to 8 map to slots 0 to 7
 * of both the name list and the family array, so InTable must pass before either is indexed.
 * AddFamily must run before Build, which otherwise only reports the type.
 */
#include "app/views/SubWindowTable.h"

#include "app/core/UiPnlData.h"
#include "app/views/ViewFamily.h"

namespace {

const char* const kKindNames[]
    = { "Controls", "Time plotter", "Table", "2-D plot", "3-D plot", "Image", "Text", "2-D scene" };

bool InTable(int type)
{
    return type >= SubWindowTable::kFirstType && type <= SubWindowTable::kLastType;
}

} // namespace

QString SubWindowTable::KindName(int type)
{
    return InTable(type) ? QString(kKindNames[type - kFirstType]) : QString();
}

void SubWindowTable::AddFamily(ViewFamily* family)
{
    if (!family)
        return;
    // Types outside the table are skipped, and a family added later replaces an earlier one for
    // the same type.
    for (int type : family->SubWindowTypes())
        if (InTable(type))
            m_families[type - kFirstType] = family;
}

bool SubWindowTable::Build(const SubWindowBuild& build)
{
    const int type = build.subWindow.type;
    if (!InTable(type))
        return false;
    ViewFamily* family = m_families[type - kFirstType];
    if (!family) {
        m_notice.Report(KindName(type) + " sub-window");
        return false;
    }
    family->Build(build);
    return true;
}
