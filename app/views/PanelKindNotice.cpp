/*
 * Reports each panel kind to the message window once.
 */
#include "app/views/PanelKindNotice.h"

#include "app/core/DataSingleton.h"

bool PanelKindNotice::Report(const QString& kind)
{
    if (m_reported.contains(kind))
        return false;
    // Recorded before the message, so a kind counts as reported even without a message object.
    m_reported.insert(kind);
    m_order.append(kind);
    if (DataSingleton* messages = DataSingleton::Inst())
        messages->AddToMsgWnd(
            1, QString("%1 of the panel configuration: not available yet").arg(kind), 0, 0);
    return true;
}
