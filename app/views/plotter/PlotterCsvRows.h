#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class PlotData;

// The rows of a time-plot CSV export: a header ("time", then each channel's name with its units
// in parentheses) and one row per time step from `from` to `to` (ns), each channel's value taken
// from its sample nearest in time, found by a cursor that only moves forward. A channel without
// samples gets empty fields. The rings are read under each channel's busy flag.
namespace PlotterCsvRows {
// More rows than this are refused: a range that large would not fit in memory.
constexpr double kMaxRows = 20.0e6;

// The number of time rows, or 0 with `error` set when the interval is not above 0, a value is
// no number, or the range needs more than kMaxRows rows.
quint64 RowCount(double from, double to, double interval, QString* error);
// The rows (caller owns them), or an empty list with `error` set.
QList<QStringList*> Build(
    const QList<PlotData*>& channels, double from, double to, double interval, QString* error);
} // namespace PlotterCsvRows
