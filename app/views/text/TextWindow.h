#pragma once

#include "app/views/BaseSubWindow.h"

#include <cstdint>

class QVBoxLayout;
class TextWgt;
struct UI_PNL_ITEM_STRUCT;

// The sub-window of a text item (block type 56 terminal, 109 display): a text terminal
// between the user and the model. GUI thread only.
class TextWindow : public BaseSubWindow
{
    Q_OBJECT
public:
    TextWindow(const UI_PNL_ITEM_STRUCT* item, const QString& title, QWidget* parent);

    // Binding at run start: the incoming and outgoing buffers (the second null for a display).
    void SetData(char* first, char* second);
    // UI-timer refresh: a waiting incoming line, unless the display is being reset.
    void UpdateWindow();
    void ResetTable();

    uint32_t BlockId() const { return m_blockId; }
    int DataType() const { return m_dataType; }
    TextWgt* Terminal() const { return m_text; }

private:
    TextWgt* m_text = nullptr;
    uint32_t m_blockId = 0;
    int m_dataType = 0;
    QVBoxLayout* m_layout = nullptr;
};
