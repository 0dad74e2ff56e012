/*
 * Lets the user assign elements of a model array by typing lines of text. Each text change parses
 * the whole text and enables the button only if it is valid; a click parses again and stores the
 * results. IsTextValid is the link between the two, as it refills the parallel lists of values and
 * positions that the click handler walks.
 */
#include "app/views/controls/SetValue.h"

#include "app/views/controls/ControlData.h"
#include "app/views/controls/SetValueParser.h"
#include "app/views/shared/ModelValueRead.h"
#include "app/views/shared/ModelValueStore.h"
#include "ui_SetValue.h"

SetValue::SetValue(ControlData* data, QWidget* parent)
    : BaseControl(data, parent)
    , m_ui(std::make_unique<Ui_SetValue>())
{
    m_ui->setupUi(this);
    setFixedSize(3 * size());
    m_ui->pb_set->setEnabled(false);
    m_ui->title->setText(data->m_name);
    m_ui->value->setPlainText(QString());
    // Say what a line looks like: the text box alone does not tell a new user.
    m_ui->value->setPlaceholderText(SetValueParser::LineForm(data->m_dimCount));
    const QString hint = SetValueParser::LineHint(data->m_dimCount, data->m_dims);
    m_ui->value->setToolTip(hint);
    m_ui->pb_set->setToolTip(hint);
}

SetValue::~SetValue() = default;

int SetValue::Type()
{
    return m_data->m_blockType;
}

void SetValue::SetDefaults()
{
    m_ui->value->setPlainText(QString()); // the change handler disables "Set"
}

bool SetValue::IsTextValid()
{
    QVector<SetValueParser::Entry> entries;
    const bool valid = SetValueParser::Parse(
        m_ui->value->toPlainText(), m_data->m_dimCount, m_data->m_dims, entries);
    // Cleared on each parse, so invalid text leaves both lists empty rather than holding older
    // entries.
    m_values.clear();
    m_positions.clear();
    for (const SetValueParser::Entry& entry : entries) {
        m_values.append(entry.value);
        m_positions.append(entry.position);
    }
    return valid;
}

void SetValue::on_value_textChanged()
{
    m_ui->pb_set->setEnabled(IsTextValid());
}

void SetValue::on_pb_set_clicked()
{
    void* base = m_data->ModelPointer();
    // The entries were checked against the array's dimensions when the text last changed.
    if (!base || !IsTextValid())
        return;
    const ModelElementType type = m_data->ElementType();
    const int size = ModelElementSize(type.dataType);
    // The position is widened before the multiplication so that a large byte offset cannot
    // overflow int. In a 3 by 4 array of 8-byte elements, "2,1,7.5" is position 2 + 3 * 1 = 5,
    // byte 40. If two lines name the same element, the later one wins.
    for (int i = 0; i < m_positions.size(); ++i)
        StoreModelDouble(static_cast<char*>(base) + qint64(m_positions[i]) * size, type.dataType,
            type.fixedPoint, type.fractionBits, m_values[i]);
}
