#include "platform/devices/GpsSource.h"

#include "platform/Permissions.h"
#include "platform/devices/GpsFix.h"
#include "platform/devices/LocationPermission.h"
#include "platform/devices/NmeaGpsSource.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace QorvPlatform {

namespace {

// A fix that a setting gives: the same place while updates are on.
class FixedGpsSource : public GpsSource
{
public:
    explicit FixedGpsSource(const GpsFix& fix)
        : m_fix(fix)
    {
    }
    void SetActive(bool on) override { m_active = on; }
    bool IsActive() const override { return m_active && LocationPermitted(); }
    void UpdateLocation() override { m_shown = m_fix; }
    double Latitude() const override { return m_shown.latitude; }
    double Longitude() const override { return m_shown.longitude; }
    double Altitude() const override { return m_shown.altitude; }

private:
    GpsFix m_fix;
    GpsFix m_shown;
    bool m_active = false;
};

// No location provider: switched on, it never reports itself active.
class NoGpsSource : public GpsSource
{
public:
    void SetActive(bool) override { }
    bool IsActive() const override { return false; }
    void UpdateLocation() override { }
    double Latitude() const override { return 0.0; }
    double Longitude() const override { return 0.0; }
    double Altitude() const override { return 0.0; }
};

std::mutex g_factoryLock;
GpsSourceFactory g_factory;

std::unique_ptr<GpsSource> FromSettings(const QString& projectFolder, QString* problem)
{
    const QByteArray fixText = qgetenv(kGpsFixEnv);
    if (!fixText.isEmpty()) {
        if (const std::optional<GpsFix> fix = ParseGpsFix(fixText))
            return std::make_unique<FixedGpsSource>(*fix);
        if (problem)
            *problem = QString("%1 is not \"latitude,longitude[,altitude]\"").arg(kGpsFixEnv);
        return std::make_unique<NoGpsSource>();
    }
    QString log = qEnvironmentVariable(kGpsNmeaEnv);
    if (log.isEmpty()) {
        log = QDir(projectFolder).filePath(kGpsNmeaFile);
        if (!QFileInfo::exists(log))
            return std::make_unique<NoGpsSource>();
    }
    auto source = std::make_unique<NmeaGpsSource>(log);
    if (!source->IsOpen() && problem)
        *problem = QString("The NMEA log %1 cannot be read").arg(log);
    return source;
}

} // namespace

bool LocationPermitted()
{
    return CheckPermission("android.permission.ACCESS_FINE_LOCATION")
        || CheckPermission("android.permission.ACCESS_COARSE_LOCATION");
}

std::unique_ptr<GpsSource> CreateGpsSource(const QString& projectFolder, QString* problem)
{
    GpsSourceFactory factory;
    {
        std::lock_guard<std::mutex> lock(g_factoryLock);
        factory = g_factory;
    }
    return factory ? factory() : FromSettings(projectFolder, problem);
}

void SetGpsSourceFactoryForTests(GpsSourceFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryLock);
    g_factory = std::move(factory);
}

} // namespace QorvPlatform
