#include "app/startup/LaunchItems.h"

namespace {

constexpr int kLastLaunchItem = 9;

// The fields of one launch item; a field the item does not have reads as absent.
class LaunchFields
{
public:
    explicit LaunchFields(QStringList fields)
        : m_fields(std::move(fields))
    {
    }

    bool Has(int index) const { return index < m_fields.size(); }
    QString Text(int index) const { return Has(index) ? m_fields.at(index) : QString(); }
    const QStringList& All() const { return m_fields; }

    // Each conversion stores into its target only when the field exists.
    void ReadText(int index, QString& target) const
    {
        if (Has(index))
            target = m_fields.at(index);
    }
    void ReadInt(int index, int32_t& target) const
    {
        if (Has(index))
            target = m_fields.at(index).toInt(nullptr, 10);
    }
    void ReadUInt64(int index, uint64_t& target) const
    {
        if (Has(index))
            target = m_fields.at(index).toULongLong(nullptr, 10);
    }

private:
    QStringList m_fields;
};

void ReadTitleItem(const LaunchFields& fields, LaunchSettings& settings)
{
    fields.ReadText(1, settings.feature.title_suffix);
}

void ReadLibraryPathItem(const LaunchFields& fields, LaunchSettings& settings)
{
    for (const QString& path : fields.All()) {
        if (!path.isEmpty())
            settings.libraryPaths.append(path);
    }
}

void ReadAutoRunItem(const LaunchFields& fields, LaunchSettings& settings)
{
    if (!fields.Text(2).isEmpty())
        settings.feature.auto_run_delay_ms = int32_t(fields.Text(2).toUInt(nullptr, 10));
}

void ReadPortAliasItem(const LaunchFields& fields, LaunchSettings& settings)
{
    fields.ReadText(2, settings.feature.port_alias_table);
}

void ReadRemoteViewItem(const LaunchFields& fields, LaunchSettings& settings)
{
    SIM_FEATURE_PARAM& feature = settings.feature;
    fields.ReadInt(0, feature.rtv_enable);
    fields.ReadInt(1, feature.rtv_tcp);
    fields.ReadInt(2, feature.rtv_encrypt);
    fields.ReadText(3, feature.rtv_address);
    fields.ReadText(4, feature.rtv_base_port);
}

void ReadBoardTimingItem(const LaunchFields& fields, LaunchSettings& settings)
{
    SIM_FEATURE_PARAM& feature = settings.feature;
    fields.ReadInt(0, feature.poll_period_ms);
    fields.ReadInt(1, feature.reply_timeout_ms);
    fields.ReadInt(2, feature.retry_count);
    fields.ReadInt(3, feature.ui_refresh_ms);
}

void ReadRunItem(const LaunchFields& fields, LaunchSettings& settings)
{
    SIM_PANEL_PARAM& run = settings.run;
    fields.ReadUInt64(0, run.end_time);
    fields.ReadUInt64(1, run.plot_points);
    fields.ReadUInt64(2, run.plot_step);
    fields.ReadUInt64(3, run.time_step);
    if (fields.Has(5)) // the item holds millionths
        run.real_time_factor = fields.Text(5).toDouble() * 1e-6;
    if (fields.Has(6))
        run.types_64bit = fields.Text(6).toInt(nullptr, 10) > 0 ? 1 : 0;
    fields.ReadInt(8, run.io_sync_mode);
    if (fields.Has(9))
        run.fixed_point = fields.Text(9).toUInt(nullptr, 10) != 0 ? 1 : 0;
    fields.ReadInt(10, run.fraction_bits);
    if (fields.Has(11))
        run.time_divisor = fields.Text(11).toUInt(nullptr, 10);
}

void ReadItem(int number, const QString& body, LaunchSettings& settings)
{
    const QChar separator = number == 3 ? QChar(';') : QChar('|');
    const LaunchFields fields(body.split(separator, Qt::KeepEmptyParts));
    switch (number) {
    case 2:
        ReadTitleItem(fields, settings);
        break;
    case 3:
        ReadLibraryPathItem(fields, settings);
        break;
    case 4:
        ReadAutoRunItem(fields, settings);
        break;
    case 5:
        ReadPortAliasItem(fields, settings);
        break;
    case 6:
        ReadRemoteViewItem(fields, settings);
        break;
    case 8:
        ReadBoardTimingItem(fields, settings);
        break;
    case 9:
        ReadRunItem(fields, settings);
        break;
    default:
        break; // items 1 and 7 carry nothing the application reads
    }
}

} // namespace

LaunchSettings ParseLaunchItems(const QStringList& launchList)
{
    LaunchSettings settings;
    int count = 0;
    for (const QString& entry : launchList) {
        if (!entry.startsWith(QLatin1Char('#')))
            continue;
        ++count;
        if (count <= kLastLaunchItem)
            ReadItem(count, entry.mid(1), settings);
    }
    ApplySimParaDefaults(settings.run);
    return settings;
}
