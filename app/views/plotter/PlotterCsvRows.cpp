/*
 * Lays out a table of text rows for the given channels. Build has RowCount accept or refuse the
 * range, writes the header and the time column, then has AppendChannel add one field per row for
 * each channel in turn. The columns match the header because both walk the channel list in the
 * same order.
 */
#include "app/views/plotter/PlotterCsvRows.h"

#include "app/core/PlotData.h"

#include <QCoreApplication>
#include <cmath>

namespace PlotterCsvRows {

quint64 RowCount(double from, double to, double interval, QString* error)
{
    // Written as !(interval > 0.0) so that an interval that is no number is refused along with
    // zero and negative ones.
    if (!std::isfinite(from) || !std::isfinite(to) || !(interval > 0.0)) {
        *error
            = QCoreApplication::translate("PlotterWindow", "The sample interval must be above 0.");
        return 0;
    }
    // Both ends count: 0 to 1000 with interval 300 gives floor(3.33) + 1 = 4 rows, at 0, 300, 600
    // and 900. A range that runs backwards gives one row, at `from`.
    const double rows = to >= from ? std::floor((to - from) / interval) + 1.0 : 1.0;
    if (rows > kMaxRows) {
        *error = QCoreApplication::translate("PlotterWindow",
            "The time range needs %1 rows, more than the %2 an export may have: choose a larger "
            "interval or a shorter range.")
                     .arg(rows, 0, 'g', 6)
                     .arg(kMaxRows, 0, 'g', 6);
        return 0;
    }
    return quint64(rows);
}

namespace {

// The channel's name (third text), then its units (fourth text) in brackets when it has any:
// the same name and units as its legend entry.
QStringList* HeaderRow(const QList<PlotData*>& channels)
{
    auto* header = new QStringList("time");
    for (const PlotData* channel : channels)
        header->append(channel->m_text4.isEmpty()
                ? channel->m_text3
                : channel->m_text3 + "(" + channel->m_text4 + ")");
    return header;
}

// Each row gets the value of the channel's sample nearest to the row's time; a tie goes to the
// later sample. The cursor never moves back.
void AppendChannel(
    PlotData* channel, const QList<QStringList*>& rows, const QVector<quint64>& times)
{
    channel->TakeBusy();
    const quint64 n = channel->m_times ? channel->m_times->GetCount() : 0;
    quint64 cursor = 0;
    for (int r = 0; r < times.size(); ++r) {
        if (n == 0) {
            rows[r + 1]->append(QString());
            continue;
        }
        const double t = double(times[r]);
        while (cursor + 1 < n) {
            const double here = std::fabs(double(channel->m_times->GetAt(cursor)) - t);
            const double next = std::fabs(double(channel->m_times->GetAt(cursor + 1)) - t);
            // Equal distances move on: with samples at 100 and 200 and a row at 150, both are 50
            // away and the cursor goes to 200.
            if (next > here)
                break;
            ++cursor;
        }
        rows[r + 1]->append(QString::number(channel->m_values->GetAt(cursor), 'f', 9));
    }
    channel->ReleaseBusy();
}

} // namespace

QList<QStringList*> Build(
    const QList<PlotData*>& channels, double from, double to, double interval, QString* error)
{
    QList<QStringList*> rows;
    const quint64 count = RowCount(from, to, interval, error);
    if (count == 0)
        return rows;
    rows.append(HeaderRow(channels));
    QVector<quint64> times;
    times.reserve(int(count));
    double t = from;
    // Each time is computed afresh from `from`, not by adding up steps, so rounding errors do not
    // build up over many rows.
    for (quint64 i = 0; i < count; ++i, t = from + double(i) * interval) {
        const quint64 ns = t > 0.0 ? quint64(t) : 0;
        times.append(ns);
        rows.append(new QStringList(QString::number(ns)));
    }
    for (PlotData* channel : channels)
        AppendChannel(channel, rows, times);
    return rows;
}

} // namespace PlotterCsvRows
