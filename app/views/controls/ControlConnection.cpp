#include "app/views/controls/ControlConnection.h"

#include "app/views/shared/ModelValueStore.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

ControlConnection::ControlConnection(
    Direction direction, int dataType, bool fixedPoint, int fractionBits)
    : m_direction(direction)
    , m_dataType(dataType)
    , m_fixedPoint(fixedPoint)
    , m_fractionBits(fractionBits)
{
}

bool ControlConnection::OnGuiThread(const char* what)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return true;
    qWarning("%s:%d: %s refused outside the GUI thread", __FILE__, __LINE__, what);
    return false;
}

bool ControlConnection::Bind(const AddressLookup& lookup, unsigned blockId, float currentValue)
{
    if (!lookup || !OnGuiThread("binding a control"))
        return false;
    // The input control's value goes through our own store rather than the runtime's: the same
    // value, but converted for fixed point as well and written as one atomic store while the
    // model thread may read the variable.
    m_address = lookup(blockId, currentValue, false, m_dataType);
    if (m_direction == Direction::WidgetToModel)
        Write(currentValue);
    return m_address != nullptr;
}

bool ControlConnection::Write(float value) const
{
    if (!m_address || !OnGuiThread("writing a control value"))
        return false;
    StoreModelValue(m_address, m_dataType, m_fixedPoint, m_fractionBits, value);
    return true;
}
