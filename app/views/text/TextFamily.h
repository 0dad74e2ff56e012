#pragma once

#include "app/views/ViewFamily.h"

#include <QList>

class TextWindow;

// The text family: one text window per enabled text item of a sub-window of type 7, a terminal
// for block type 56 (incoming and outgoing buffers) and a display for block type 109 (incoming
// only). Binds and refreshes the terminals before the displays. The windows belong to their
// group areas. GUI thread only.
class TextFamily : public ViewFamily
{
public:
    static constexpr int kSubWindowType = 7;
    static constexpr int kTerminalItem = 56;
    static constexpr int kDisplayItem = 109;

    QVector<int> SubWindowTypes() const override { return { kSubWindowType }; }
    // Titled "<sub-window> - <item>"; text windows show no units.
    void Build(const SubWindowBuild& build) override;
    void Bind(ModelMemory& memory) override;
    void Refresh() override;

    // The terminals and the displays, each in creation order.
    const QList<TextWindow*>& Terminals() const { return m_terminals; }
    const QList<TextWindow*>& Displays() const { return m_displays; }

private:
    QList<TextWindow*> m_terminals;
    QList<TextWindow*> m_displays;
};
