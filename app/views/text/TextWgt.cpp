// The text terminal.

#include "app/views/text/TextWgt.h"

#include "app/core/UiPnlData.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

namespace {

int At(const QVector<int32_t>& list, int index)
{
    return index < list.size() ? list[index] : 0;
}

} // namespace

TextWgt::TextWgt(const UI_PNL_ITEM_STRUCT* item, QWidget* parent)
    : QWidget(parent)
{
    SetupForm();
    eb_settext->setMinimumSize(100, 100);
    pb_setdata->setMinimumSize(100, 100);
    pb_clear->setMinimumSize(100, 100);

    const int bufferSize = At(item->idata, 2);
    // The outgoing buffer holds the text and its zero byte. A data size above 1 declares the
    // buffers: it bounds what is sent and what is read. Without one, incoming text is read up to
    // its zero byte within kIncomingBound bytes, or the outgoing size when that is larger.
    const bool declared = item->data_size > 1;
    const int outgoingSize = declared ? std::min(bufferSize, item->data_size) : bufferSize;
    m_maxLength = std::max(0, outgoingSize - 1);
    m_incomingLimit = declared ? item->data_size : std::max(kIncomingBound, bufferSize);
    m_showIncoming = At(item->idata, 0) != 0;
    m_sendingAllowed = At(item->idata, 1) != 0;

    if (m_sendingAllowed && !item->sdata.isEmpty())
        eb_settext->setText(item->sdata.first());
    if (!m_sendingAllowed) {
        pb_setdata->setEnabled(false);
        eb_settext->setEnabled(false);
    }
    plainTextEdit->setReadOnly(true);
}

void TextWgt::SetupForm()
{
    setWindowTitle("Form");
    resize(420, 280);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(5);
    column->setContentsMargins(5, 5, 5, 5);
    plainTextEdit = new QPlainTextEdit(this);
    plainTextEdit->setObjectName("plainTextEdit");
    column->addWidget(plainTextEdit);

    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    eb_settext = new QLineEdit(this);
    eb_settext->setObjectName("eb_settext");
    pb_setdata = new QPushButton(this);
    pb_setdata->setObjectName("pb_setdata");
    pb_setdata->setIcon(QIcon(":/icon-run"));
    pb_clear = new QPushButton(this);
    pb_clear->setObjectName("pb_clear");
    pb_clear->setIcon(QIcon(":/icon-clear"));
    row->addWidget(eb_settext);
    row->addWidget(pb_setdata);
    row->addWidget(pb_clear);
    column->addLayout(row);

    setTabOrder(plainTextEdit, eb_settext);
    setTabOrder(eb_settext, pb_setdata);
    setTabOrder(pb_setdata, pb_clear);

    connect(pb_setdata, &QPushButton::clicked, this, &TextWgt::on_pb_setdata_clicked);
    connect(pb_clear, &QPushButton::clicked, this, &TextWgt::on_pb_clear_clicked);
    connect(eb_settext, &QLineEdit::textChanged, this, &TextWgt::on_eb_settext_textChanged);
}

void TextWgt::SetData(char* first, char* second)
{
    m_incoming = first;
    m_outgoing = m_showIncoming ? second : first;
}

void TextWgt::AppendLine(const QString& text)
{
    plainTextEdit->moveCursor(QTextCursor::End);
    plainTextEdit->appendPlainText(">" + text);
}

void TextWgt::UpdateData()
{
    // The first byte is the hand-over flag: the model writes the text first and the flag last.
    if (!m_showIncoming || !m_incoming || m_incomingLimit < 1
        || __atomic_load_n(&m_incoming[0], __ATOMIC_ACQUIRE) == 0)
        return;
    // Up to the zero byte, but never past the buffer's declared end.
    const void* end = std::memchr(m_incoming, 0, size_t(m_incomingLimit));
    const int length = end ? int(static_cast<const char*>(end) - m_incoming) : m_incomingLimit;
    AppendLine(QString::fromLatin1(m_incoming, length));
    __atomic_store_n(&m_incoming[0], char(0), __ATOMIC_RELEASE); // hands the buffer back
}

void TextWgt::ClearData()
{
    plainTextEdit->clear();
}

void TextWgt::on_pb_setdata_clicked()
{
    const QString text = eb_settext->text();
    if (text.length() >= m_maxLength || !m_outgoing)
        return;
    AppendLine(text);
    const QByteArray bytes = text.toLatin1(); // characters outside Latin-1 become '?'
    // The text first, the first byte (the model's hand-over flag) last.
    const int size = bytes.size();
    if (size > 1)
        std::memcpy(m_outgoing + 1, bytes.constData() + 1, size_t(size - 1));
    if (size > 0)
        m_outgoing[size] = 0;
    __atomic_store_n(&m_outgoing[0], size > 0 ? bytes[0] : char(0), __ATOMIC_RELEASE);
}

void TextWgt::on_pb_clear_clicked()
{
    ClearData();
}

void TextWgt::on_eb_settext_textChanged(const QString& text)
{
    pb_setdata->setEnabled(text.length() < m_maxLength);
}
