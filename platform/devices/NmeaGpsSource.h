#pragma once

#include "platform/devices/GpsSource.h"

#include <QGeoPositionInfo>
#include <QObject>
#include <memory>

class QFile;
class QNmeaPositionInfoSource;

namespace QorvPlatform {

// GPS from an NMEA log (RMC and GGA sentences), replayed by Qt Positioning's NMEA source at the
// pace of the sentences' time stamps: the fix moves as the log does, and stays at the log's last
// fix when it ends. The replay starts when the source is switched on.
//
// Threads: GUI thread; the replay runs on its event loop. Owns the file and the Qt source.
class NmeaGpsSource : public QObject, public GpsSource
{
    Q_OBJECT
public:
    // `path`: the NMEA log; IsOpen() tells whether it could be read.
    explicit NmeaGpsSource(const QString& path);
    ~NmeaGpsSource() override;

    bool IsOpen() const;

    void SetActive(bool on) override;
    bool IsActive() const override;
    void UpdateLocation() override;
    double Latitude() const override { return m_shown.latitude(); }
    double Longitude() const override { return m_shown.longitude(); }
    double Altitude() const override { return m_shown.altitude(); }

private:
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QNmeaPositionInfoSource> m_source;
    QGeoPositionInfo m_newest;
    QGeoCoordinate m_shown { 0.0, 0.0, 0.0 };
    bool m_active = false;
};

} // namespace QorvPlatform
