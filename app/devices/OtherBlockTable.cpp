/*
 * Turns an other-block into a device by using its code, less the first code, as the index into
 * both the names and the factories. SetFactory has to fill a slot before Build meets that code;
 * otherwise the kind is reported and nothing is made.
 */
#include "app/devices/OtherBlockTable.h"

#include "app/core/ParaDlgData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"

#include <memory>

namespace {

// In code order: 10067 - 10061 = 6 picks "SMS".
const char* const kKindNames[] = { "Camera", "Audio source", "Audio sink", "Sensors", "Speech",
    "Media file", "SMS", "Serial link", "BLE client" };

bool InTable(int code)
{
    return code >= OtherBlockTable::kFirstCode && code <= OtherBlockTable::kLastCode;
}

} // namespace

QString OtherBlockTable::KindName(int code)
{
    return InTable(code) ? QString(kKindNames[code - kFirstCode]) : QString();
}

void OtherBlockTable::SetFactory(int code, Factory factory)
{
    if (InTable(code))
        m_factories[code - kFirstCode] = std::move(factory);
}

bool OtherBlockTable::Build(const UI_PNL_OTH_BLK_STRUCT* block)
{
    if (!block || !InTable(block->custom_type))
        return false;
    const Factory& factory = m_factories[block->custom_type - kFirstCode];
    if (!factory) {
        ReportNotAvailable(block->custom_type);
        return false;
    }
    // Frees the tables once the factory has returned, so a factory must copy what it wants to
    // keep.
    const std::unique_ptr<PARA_DLG_DATA, void (*)(PARA_DLG_DATA*)> parameters(
        SimUIPnlHelper::GetParaData(block), SimUIPnlHelper::DeleteParaData);
    if (!parameters)
        return false;
    return factory(*block, *parameters);
}

void OtherBlockTable::ReportNotAvailable(int code)
{
    if (InTable(code))
        m_notice.Report(QString("%1 block (code %2)").arg(KindName(code)).arg(code));
}
