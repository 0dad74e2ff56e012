#pragma once

#include <QSet>
#include <QString>

// Tells the user, once per kind, that a panel kind named in "simpnl.cfg" (a sub-window type or
// an other block) cannot be shown by this build yet. GUI thread only.
class PanelKindNotice
{
public:
    // Reports "<kind> ... not available yet" the first time a kind is seen; true then.
    bool Report(const QString& kind);

private:
    QSet<QString> m_reported;
};
