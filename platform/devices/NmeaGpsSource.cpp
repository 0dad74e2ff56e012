/*
 * Replays the log through Qt on the GUI event loop and handles a fix in two stages: the signal
 * stores the newest valid one, and UpdateLocation publishes it to the getters.
 */
#include "platform/devices/NmeaGpsSource.h"

#include "platform/devices/LocationPermission.h"

#include <QFile>
#include <QNmeaPositionInfoSource>

namespace QorvPlatform {

NmeaGpsSource::NmeaGpsSource(const QString& path)
    : m_file(std::make_unique<QFile>(path))
    , m_source(std::make_unique<QNmeaPositionInfoSource>(QNmeaPositionInfoSource::SimulationMode))
{
    if (m_file->open(QIODevice::ReadOnly))
        m_source->setDevice(m_file.get());
    connect(m_source.get(), &QGeoPositionInfoSource::positionUpdated, this,
        [this](const QGeoPositionInfo& fix) {
            if (fix.coordinate().isValid())
                m_newest = fix;
        });
}

NmeaGpsSource::~NmeaGpsSource()
{
    // Stops the replay while the file object still exists; members are destroyed in reverse order,
    // so the Qt source also goes before the file it reads.
    m_source->stopUpdates();
}

bool NmeaGpsSource::IsOpen() const
{
    return m_file->isOpen();
}

void NmeaGpsSource::SetActive(bool on)
{
    if (on == m_active || !IsOpen())
        return;
    m_active = on;
    if (on)
        m_source->startUpdates();
    else
        m_source->stopUpdates();
}

bool NmeaGpsSource::IsActive() const
{
    return m_active && LocationPermitted();
}

void NmeaGpsSource::UpdateLocation()
{
    // Until the first valid fix arrives, the getters keep their initial 0, 0, 0.
    if (!m_newest.isValid())
        return;
    m_shown = m_newest.coordinate();
    // A fix without altitude (RMC alone) reads as 0 m.
    if (m_shown.type() != QGeoCoordinate::Coordinate3D)
        m_shown.setAltitude(0.0);
}

} // namespace QorvPlatform
