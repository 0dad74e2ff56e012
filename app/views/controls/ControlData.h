#pragma once

#include "app/core/SimPanelParam.h"
#include "app/views/controls/ControlConnection.h"
#include "app/views/shared/ModelValueRead.h"

#include <QString>
#include <cstdint>

class BaseControl;
struct UI_PNL_ITEM_STRUCT;

// The record that ties one panel item to one model variable: the item's identity, the
// connection to the variable once it is bound, the control's current value and the per-kind
// settings copied out of the item. Owned by the panel's list of control records; its widget
// belongs to the control window's widget tree and is never deleted here. GUI thread only.
class ControlData
{
public:
    static constexpr int kMaxDimensions = 4;
    static constexpr int kMaxDialPositions = 32;

    ControlData(const UI_PNL_ITEM_STRUCT* item, const SIM_PANEL_PARAM& params);

    void SetSliderData(float minimum, float maximum, float step, float initial);
    // Keeps at most 32 positions; a negative count keeps none.
    void SetDialData(int count, const float* positions, int index);
    void SetSwitchData(float onValue, float offValue, int state);
    void SetPushButtonData(float pushValue, float normalValue);
    void SetSetValueData(const UI_PNL_ITEM_STRUCT* item);
    void SetDigitalMeter(const UI_PNL_ITEM_STRUCT* item);
    void SetAnalogMeter(const UI_PNL_ITEM_STRUCT* item);

    // Current value back to the kind's reset value, then the widget's SetDefaults().
    void ResetData();
    // Refresh of the meters on the UI timer; nothing for the other kinds.
    void UpdateWindow();

    // Binds the connection through the model's address lookup (see ControlConnection).
    bool Bind(const ControlConnection::AddressLookup& lookup);
    void* ModelPointer() const { return m_connection.Address(); }

    // Elements of the model variable: the product of the dimensions, 1 without dimensions, 0
    // when a size is 0 or negative; capped at 2^31.
    int64_t ElementCount() const;
    // The variable's element type as the meters read it.
    ModelElementType ElementType() const;
    const ControlConnection& Connection() const { return m_connection; }

    static bool IsInputControl(int blockType) { return blockType >= 51 && blockType <= 54; }
    // Generic codes of the panel file: 2 real, 5 integer, mapped by the 64-bit-types flag.
    static int MapDataType(int code, bool types64);

    int32_t m_dimCount = 0;
    int32_t m_dims[kMaxDimensions] = { 0, 0, 0, 0 };
    QString m_name;
    QString m_units;
    int32_t m_blockId = 0;
    SIM_PANEL_PARAM m_run;
    int32_t m_blockType = 0;
    int32_t m_dataType = 0;
    float m_value = 0.0f; // the value the control last wrote (or would write)
    BaseControl* m_widget = nullptr; // not owned
    float m_sliderMin = 0.0f;
    float m_sliderMax = 0.0f;
    float m_sliderStep = 0.0f;
    float m_sliderInitial = 0.0f;
    int32_t m_dialCount = 0;
    int32_t m_dialDefault = 0;
    float m_dialPositions[kMaxDialPositions] = {};
    float m_switchOn = 0.0f;
    float m_switchOff = 0.0f;
    int32_t m_switchState = 0;
    float m_pushValue = 0.0f;
    float m_normalValue = 0.0f;
    float m_scaleEnd = 1.0f;
    float m_scaleStart = -1.0f;

private:
    void SetInputShape();
    void SetDimensions(const UI_PNL_ITEM_STRUCT* item);

    ControlConnection m_connection;
};
