#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct UI_PNL_ITEM_STRUCT;

// A small text terminal between the user and the model: lines the model leaves in its incoming
// buffer are appended to a read-only display, and a typed line is written into the outgoing
// buffer. Both buffers are zero-terminated Latin-1 strings in model memory; the first byte of
// the incoming buffer is the hand-over flag (non-zero: a line waits; zero: the model may write).
// GUI thread only.
class TextWgt : public QWidget
{
    Q_OBJECT
public:
    // Bytes of incoming text read at most when the item declares no data size (1 or less).
    static constexpr int kIncomingBound = 4096;

    TextWgt(const UI_PNL_ITEM_STRUCT* item, QWidget* parent);

    void SetData(char* first, char* second);
    // Refresh: takes a waiting incoming line and hands the buffer back.
    void UpdateData();
    void ClearData();

    // Longest text that can be sent plus one (the outgoing buffer's size less its terminator).
    int MaxLength() const { return m_maxLength; }
    // Bytes of the incoming buffer read at most: the declared data size, else kIncomingBound or
    // the outgoing size, the larger.
    int IncomingLimit() const { return m_incomingLimit; }
    char* IncomingBuffer() const { return m_incoming; }
    char* OutgoingBuffer() const { return m_outgoing; }

    QPlainTextEdit* plainTextEdit = nullptr;
    QLineEdit* eb_settext = nullptr;
    QPushButton* pb_setdata = nullptr;
    QPushButton* pb_clear = nullptr;

public slots:
    void on_pb_setdata_clicked();
    void on_pb_clear_clicked();
    void on_eb_settext_textChanged(const QString& text);

private:
    void SetupForm();
    void AppendLine(const QString& text);

    char* m_incoming = nullptr;
    char* m_outgoing = nullptr;
    int m_maxLength = 0;
    int m_incomingLimit = 0;
    bool m_showIncoming = false;
    bool m_sendingAllowed = false;
};
