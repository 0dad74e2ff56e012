#pragma once

#include <QString>

// A meter's title: the name, then the units in brackets when there are any ("Speed(km/h)").
inline QString MeterTitle(const QString& name, const QString& units)
{
    return units.isEmpty() ? name : name + "(" + units + ")";
}
