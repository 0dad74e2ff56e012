#pragma once

#include "app/views/ViewFamily.h"

#include <QList>

class TableWindow;

// The table family: one table window per enabled table item (block type 102) of a sub-window of
// type 3, bound to its model array. The windows belong to their group areas. GUI thread only.
class TableFamily : public ViewFamily
{
public:
    static constexpr int kSubWindowType = 3;
    static constexpr int kTableItem = 102;

    QVector<int> SubWindowTypes() const override { return { kSubWindowType }; }
    // Titled "<sub-window> - <item>", then " (<units>)" when the item has units.
    void Build(const SubWindowBuild& build) override;
    void Bind(ModelMemory& memory) override;
    void Refresh() override;

    // The windows in creation order.
    const QList<TableWindow*>& Windows() const { return m_windows; }

private:
    QList<TableWindow*> m_windows;
};
