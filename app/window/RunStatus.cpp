#include "app/window/RunStatus.h"

#include <algorithm>

QString RunStatusText(bool running, int64_t modelTimeNs, uint64_t endTimeNs, uint64_t runClockNs)
{
    const float modelSeconds = float(std::max<int64_t>(modelTimeNs, 0)) / 1e9f;
    QString text = running ? QStringLiteral("Running: ") : QStringLiteral("Paused: ");
    text += QString::number(modelSeconds, 'f', 3);
    if (endTimeNs != 0)
        text += "(" + QString::number(float(endTimeNs) / 1e9f, 'f', 1) + ")";
    text += "/" + QString::number(double(runClockNs) / 1e9, 'f', 3) + " sec";
    return text;
}

int RunProgress(int64_t modelTimeNs, uint64_t endTimeNs)
{
    if (endTimeNs == 0)
        return 2;
    const float percent = float(std::max<int64_t>(modelTimeNs, 0)) / float(endTimeNs) * 100.0f;
    // A run goes on past its end time; the bar stays full instead of leaving its range.
    if (percent >= 98.0f)
        return 100;
    return int(percent) + 2;
}
