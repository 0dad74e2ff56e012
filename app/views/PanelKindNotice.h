#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Tells the user, once per kind, that a panel kind named in "simpnl.cfg" (a sub-window type or
// an other block) cannot be shown by this build yet. GUI thread only.
class PanelKindNotice
{
public:
    // Reports "<kind> ... not available yet" the first time a kind is seen; true then.
    bool Report(const QString& kind);
    // The kinds reported so far, in order.
    const QStringList& Reported() const { return m_order; }

private:
    QSet<QString> m_reported;
    QStringList m_order;
};
