/*
 * Keeps the settings and current value of one panel item and links them to its model variable. A
 * Set method fills in the part that belongs to the block type, and it must run before the widget
 * is built, because a meter reads its scale then. Bind hands the current value to the connection,
 * ResetData restores it, and UpdateWindow redraws the meters.
 */
#include "app/views/controls/ControlData.h"

#include "app/core/UiPnlData.h"
#include "app/views/controls/AnalogMeter.h"
#include "app/views/controls/BaseControl.h"
#include "app/views/controls/DigitalMeter.h"
#include "app/views/controls/SetValueParser.h"

#include <algorithm>

// m_connection is declared after m_dataType, so the mapped type code is ready when the connection
// takes it.
ControlData::ControlData(const UI_PNL_ITEM_STRUCT* item, const SIM_PANEL_PARAM& params)
    : m_name(item->blk_title)
    , m_units(item->blk_units)
    , m_blockId(int32_t(item->blk_id))
    , m_run(params)
    , m_blockType(item->blk_type)
    , m_dataType(MapDataType(item->data_type, params.types_64bit != 0))
    , m_connection(IsInputControl(item->blk_type) ? ControlConnection::Direction::WidgetToModel
                                                  : ControlConnection::Direction::ModelToWidget,
          m_dataType, params.fixed_point != 0, params.fraction_bits)
{
}

// Code 2 becomes 4 with 64-bit types and 3 without, code 5 becomes 8 or 7, and other codes pass
// through unchanged.
int ControlData::MapDataType(int code, bool types64)
{
    if (code == 2)
        return types64 ? 4 : 3;
    if (code == 5)
        return types64 ? 8 : 7;
    return code;
}

void ControlData::SetInputShape()
{
    m_dimCount = 2;
    m_dims[0] = 1;
}

void ControlData::SetSliderData(float minimum, float maximum, float step, float initial)
{
    m_sliderMin = minimum;
    m_sliderMax = maximum;
    m_sliderStep = step;
    m_sliderInitial = initial;
    m_value = initial;
    SetInputShape();
}

void ControlData::SetDialData(int count, const float* positions, int index)
{
    // Null positions force the count to 0, which makes the copy below an empty range.
    m_dialCount = positions ? std::clamp(count, 0, kMaxDialPositions) : 0;
    m_dialDefault = index;
    std::copy(positions, positions + m_dialCount, m_dialPositions);
    // The current value is the index, not the position stored there: index 2 gives 2.0.
    m_value = float(index);
    SetInputShape();
}

void ControlData::SetSwitchData(float onValue, float offValue, int state)
{
    m_switchOn = onValue;
    m_switchOff = offValue;
    m_switchState = state;
    m_value = float(state);
    SetInputShape();
}

void ControlData::SetPushButtonData(float pushValue, float normalValue)
{
    m_pushValue = pushValue;
    m_normalValue = normalValue;
    SetInputShape();
}

// The first int is the number of dimensions and the sizes follow. The list {3, 2, 5} announces
// three but holds two sizes, so the result is two dimensions, 2 and 5, with the unused entries at
// 0.
void ControlData::SetDimensions(const UI_PNL_ITEM_STRUCT* item)
{
    std::fill(std::begin(m_dims), std::end(m_dims), 0);
    const QVector<int32_t>& ints = item->idata;
    m_dimCount = ints.isEmpty() ? 0 : std::clamp(ints[0], 0, kMaxDimensions);
    // Only the sizes the list really holds are taken.
    m_dimCount = std::min(m_dimCount, std::max(0, ints.size() - 1));
    for (int i = 0; i < m_dimCount; ++i)
        m_dims[i] = ints[i + 1];
}

void ControlData::SetSetValueData(const UI_PNL_ITEM_STRUCT* item)
{
    SetDimensions(item);
}

void ControlData::SetDigitalMeter(const UI_PNL_ITEM_STRUCT* item)
{
    SetDimensions(item);
}

void ControlData::SetAnalogMeter(const UI_PNL_ITEM_STRUCT* item)
{
    SetDimensions(item);
    // The list gives the end of the scale first, then the start. With fewer than two reals the
    // scale stays at -1 to 1.
    if (item->rdata.size() >= 2) {
        m_scaleEnd = item->rdata[0];
        m_scaleStart = item->rdata[1];
    }
}

// Sets the value in the record without writing it to the model itself. The widget comes last, so
// its SetDefaults finds the reset value in the record.
void ControlData::ResetData()
{
    switch (m_blockType) {
    case 51:
        m_value = m_normalValue;
        break;
    case 52:
        m_value = float(m_switchState);
        break;
    case 53:
        m_value = float(m_dialDefault);
        break;
    case 54:
        m_value = m_sliderInitial;
        break;
    case 55:
    case 104:
    case 105:
        m_value = 0.0f;
        break;
    default:
        // Types 351 to 359 reset to 0 like the meters; a type not handled here keeps its value,
        // and its widget is not called.
        if (m_blockType < 351 || m_blockType > 359)
            return;
        m_value = 0.0f;
        break;
    }
    if (m_widget)
        m_widget->SetDefaults();
}

void ControlData::UpdateWindow()
{
    if (m_blockType == 104) {
        // The cast gives null for a missing widget or one of another class, and the refresh is
        // then skipped.
        if (auto* meter = dynamic_cast<AnalogMeter*>(m_widget))
            meter->UpdateWnd();
    } else if (m_blockType == 105) {
        if (auto* meter = dynamic_cast<DigitalMeter*>(m_widget))
            meter->UpdateWnd();
    }
}

int64_t ControlData::ElementCount() const
{
    return SetValueParser::ElementCount(m_dimCount, m_dims);
}

ModelElementType ControlData::ElementType() const
{
    // Uses the record's own copy of the run parameters, the same ones the connection was built
    // with, so reads and writes agree on the fixed-point format.
    return { m_dataType, m_run.fixed_point != 0, m_run.fraction_bits };
}

bool ControlData::Bind(const ControlConnection::AddressLookup& lookup)
{
    // m_value matters for input controls only, whose connection stores it on binding; a meter just
    // takes the address.
    return m_connection.Bind(lookup, uint32_t(m_blockId), m_value);
}
