#pragma once

#include <functional>

// The link between one control record and its model variable. It knows the direction:
// an input control (push button, switch, rotary switch, slider) pushes its current value into
// the model when it is bound; a display or an element writer (meters, keyboard control,
// set-value entry) only takes the address. Threads: binding and every write run on the GUI
// thread (a call from another thread is logged and refused); the model thread reads the same
// variable at its own pace, and each write is one aligned store of the variable's width.
class ControlConnection
{
public:
    enum class Direction { WidgetToModel, ModelToWidget };
    // The model runtime's address lookup: (block id, value, write the value, data type code).
    using AddressLookup = std::function<void*(unsigned, float, bool, int)>;

    ControlConnection(Direction direction, int dataType, bool fixedPoint, int fractionBits);

    // Asks the model for the variable's address (only the address: the runtime writes nothing);
    // an input control's current value is then stored through Write.
    bool Bind(const AddressLookup& lookup, unsigned blockId, float currentValue);
    // Stores `value` converted to the variable's type; false while unbound.
    bool Write(float value) const;

    void* Address() const { return m_address; }
    bool IsBound() const { return m_address != nullptr; }
    Direction GetDirection() const { return m_direction; }

private:
    static bool OnGuiThread(const char* what);

    void* m_address = nullptr; // borrowed model memory; the model runtime owns it
    Direction m_direction;
    int m_dataType;
    bool m_fixedPoint;
    int m_fractionBits;
};
