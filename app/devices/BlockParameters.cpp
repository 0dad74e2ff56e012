#include "app/devices/BlockParameters.h"

#include "app/core/ParaDlgData.h"

const PARA_ENTITY* BlockParameters::Entity(int group, int entry) const
{
    const PARA_ENTITY_GROUP* found = m_data.groups.value(group, nullptr);
    return found ? found->entities.value(entry, nullptr) : nullptr;
}

bool BlockParameters::Has(int group, int entry) const
{
    return Entity(group, entry) != nullptr;
}

QString BlockParameters::FirstMissing(int group, int lastEntry) const
{
    for (int entry = 0; entry <= lastEntry; ++entry)
        if (!Has(group, entry))
            return QString("group %1, entry %2").arg(group).arg(entry);
    return QString();
}

QString BlockParameters::Text(int group, int entry) const
{
    const PARA_ENTITY* entity = Entity(group, entry);
    return entity ? entity->text : QString();
}

int32_t BlockParameters::Int(int group, int entry) const
{
    bool ok = false;
    const int32_t value = Text(group, entry).trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

uint32_t BlockParameters::Unsigned(int group, int entry) const
{
    bool ok = false;
    const uint32_t value = Text(group, entry).trimmed().toUInt(&ok, 10);
    return ok ? value : 0;
}

float BlockParameters::Float(int group, int entry) const
{
    bool ok = false;
    const float value = Text(group, entry).trimmed().toFloat(&ok);
    return ok ? value : 0.0f;
}

int32_t BlockParameters::Number(int group, int entry) const
{
    const PARA_ENTITY* entity = Entity(group, entry);
    return entity ? entity->number : 0;
}
