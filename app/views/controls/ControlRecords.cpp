/*
 * Builds control windows from panel items and owns the record behind each enabled item. Build
 * makes the window, and for each item AddRecord creates and fills a record before the window
 * receives it. Bind, Reset and Update later walk the same list in build order, so windows built
 * afterwards simply join it.
 */
#include "app/views/controls/ControlRecords.h"

#include "app/core/DataSingleton.h"
#include "app/core/UiPnlData.h"
#include "app/views/ControlWindow.h"
#include "app/views/controls/ControlData.h"
#include "app/views/controls/KbMouseCapture.h"
#include "app/views/shared/ModelMemory.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace {

// How many reals and ints each input kind reads from its item (slider, rotary switch, switch,
// push button); the rotary switch also reads as many reals as it has positions.
struct ParameterNeed
{
    int reals;
    int ints;
};

ParameterNeed NeedOf(const UI_PNL_ITEM_STRUCT* item)
{
    switch (item->blk_type) {
    case 51:
        return { 2, 0 };
    case 52:
        return { 2, 1 };
    case 53:
        // The first int is the number of positions, each needing one real, and the second is the
        // default index. A count of 40 is limited to 32, the most a record keeps.
        return { item->idata.isEmpty() ? 0 : std::clamp(item->idata[0], 0, 32), 2 };
    case 54:
        return { 4, 0 };
    default:
        return { 0, 0 };
    }
}

// A short list reads as 0 past its end; the item is reported once.
void ReportShortLists(const UI_PNL_ITEM_STRUCT* item)
{
    const ParameterNeed need = NeedOf(item);
    if (item->rdata.size() >= need.reals && item->idata.size() >= need.ints)
        return;
    // Without a message singleton the shortage goes unreported, and building goes on either way.
    if (DataSingleton* messages = DataSingleton::Inst())
        messages->AddToMsgWnd(2,
            QString("Panel item \"%1\" (block type %2) lists fewer parameters than it needs; "
                    "the missing ones read as 0")
                .arg(item->blk_title)
                .arg(item->blk_type),
            0, 0);
}

bool HasKeyboardControl(const UI_PNL_SUB_WND_STRUCT& subWindow)
{
    // Disabled items do not count, since no control is built for them.
    return std::any_of(subWindow.items.begin(), subWindow.items.end(),
        [](const UI_PNL_ITEM_STRUCT* item) { return item->blk_en && item->blk_type == 55; });
}

// Only the upper end is checked, so the index must not be negative.
template <typename T> T At(const QVector<T>& list, int index)
{
    return index < list.size() ? list[index] : T(0);
}

} // namespace

ControlRecords::ControlRecords(const QString& projectFolder)
    : m_projectFolder(projectFolder)
{
}

ControlRecords::~ControlRecords()
{
    // Deletes the records only; their widgets go with the control windows.
    qDeleteAll(m_records);
}

void ControlRecords::Build(const SubWindowBuild& build)
{
    // The capture is installed before the window and its controls are created.
    if (HasKeyboardControl(build.subWindow))
        InstallKbCapture();
    BuildWindow(build.group, &build.subWindow, build.run);
}

void ControlRecords::Bind(ModelMemory& memory)
{
    // Adapts the argument order: the lookup passes the value second, while Address takes it last.
    // The number of bound records is dropped here.
    Bind([&memory](unsigned id, float value, bool write, int type) {
        return memory.Address(id, 0, write, type, value);
    });
}

void ControlRecords::InstallKbCapture()
{
    m_kbCapture = KbMouseCapture::Install();
}

ControlWindow* ControlRecords::BuildWindow(
    QMdiArea* area, const UI_PNL_SUB_WND_STRUCT* subWindow, const SIM_PANEL_PARAM& run)
{
    auto* window = new ControlWindow(m_projectFolder, subWindow->name, area);
    QMdiSubWindow* frame = area->addSubWindow(window);
    area->setActiveSubWindow(frame);
    window->show();
    // The record must be complete before AddControl gets it, because a widget may read its
    // settings while it is constructed, as AnalogMeter does with its scale and title. Disabled
    // items get neither record nor widget.
    for (const UI_PNL_ITEM_STRUCT* item : subWindow->items)
        if (item->blk_en)
            window->AddControl(AddRecord(item, run));
    return window;
}

ControlData* ControlRecords::AddRecord(const UI_PNL_ITEM_STRUCT* item, const SIM_PANEL_PARAM& run)
{
    auto* record = new ControlData(item, run);
    ReportShortLists(item);
    ApplySettings(record, item);
    // From here on the list owns the record, and the caller only borrows the pointer.
    m_records.append(record);
    return record;
}

// Each block type reads its parameters by fixed position in the item's lists. A type without a
// branch, such as 55, keeps the record's defaults.
void ControlRecords::ApplySettings(ControlData* record, const UI_PNL_ITEM_STRUCT* item)
{
    const QVector<float>& reals = item->rdata;
    const QVector<int32_t>& ints = item->idata;
    const int type = item->blk_type;
    if (type == 51) {
        record->SetPushButtonData(At(reals, 0), At(reals, 1));
    } else if (type == 52) {
        record->SetSwitchData(At(reals, 0), At(reals, 1), At(ints, 0));
    } else if (type == 53) {
        // The count may not exceed the reals really present, because SetDialData copies that many
        // from the bare pointer. With ints {5, 2} and three reals, three positions are copied and
        // the default index is 2.
        const int count = std::min<int>(std::max(At(ints, 0), 0), reals.size());
        record->SetDialData(count, reals.constData(), At(ints, 1));
    } else if (type == 54) {
        record->SetSliderData(At(reals, 0), At(reals, 1), At(reals, 2), At(reals, 3));
    } else if (type == 104) {
        record->SetAnalogMeter(item);
    } else if (type == 105) {
        record->SetDigitalMeter(item);
    } else if (type >= 351 && type <= 359) {
        record->SetSetValueData(item);
    }
}

// A record that fails to bind does not stop the others; the result counts those that succeeded.
int ControlRecords::Bind(const ControlConnection::AddressLookup& lookup)
{
    int bound = 0;
    for (ControlData* record : m_records)
        bound += record->Bind(lookup) ? 1 : 0;
    return bound;
}

void ControlRecords::Reset()
{
    for (ControlData* record : m_records)
        record->ResetData();
}

void ControlRecords::Update()
{
    // Records of other kinds than the two meters return without doing anything.
    for (ControlData* record : m_records)
        record->UpdateWindow();
}
