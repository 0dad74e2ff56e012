/*
 * Looks up a block's parameters by group and entry and turns them into text or numbers, with a
 * fallback for a bad position. The readers go through Entry, which gives null for a position
 * outside the tables or for a missing table, and they turn that null into empty text or 0. Require
 * runs the same lookup over a range beforehand.
 */
#include "app/devices/logic/BlockParameters.h"

#include "app/core/ParaDlgData.h"

BlockParameters::BlockParameters(const PARA_DLG_DATA& data)
    : m_data(data)
{
}

bool BlockParameters::Require(int group, int lastEntry)
{
    for (int entry = 0; entry <= lastEntry; ++entry) {
        if (!Entry(group, entry)) {
            // Only the first gap is kept, also over several calls.
            if (m_missing.isEmpty())
                m_missing = QString("group %1, entry %2").arg(group).arg(entry);
            return false;
        }
    }
    return true;
}

QString BlockParameters::Text(int group, int entry) const
{
    const PARA_ENTITY* found = Entry(group, entry);
    return found ? found->text : QString();
}

int BlockParameters::Int(int group, int entry) const
{
    bool ok = false;
    // " 12 " gives 12, while "12.5" and "0x10" give 0.
    const int value = Text(group, entry).trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

double BlockParameters::Float(int group, int entry) const
{
    bool ok = false;
    const double value = Text(group, entry).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

int32_t BlockParameters::Number(int group, int entry) const
{
    const PARA_ENTITY* found = Entry(group, entry);
    return found ? found->number : 0;
}

const PARA_ENTITY* BlockParameters::Entry(int group, int entry) const
{
    if (group < 0 || group >= m_data.groups.size() || entry < 0)
        return nullptr;
    const PARA_ENTITY_GROUP* table = m_data.groups[group];
    if (!table || entry >= table->entities.size())
        return nullptr;
    return table->entities[entry];
}
