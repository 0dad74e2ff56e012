#include "app/devices/BlockParameters.h"

#include "app/core/ParaDlgData.h"

const PARA_ENTITY* BlockParameters::Entity(int group, int entry) const
{
    if (group < 0 || group >= m_data.groups.size() || !m_data.groups[group])
        return nullptr;
    const QList<PARA_ENTITY*>& entities = m_data.groups[group]->entities;
    return entry >= 0 && entry < entities.size() ? entities[entry] : nullptr;
}

QString BlockParameters::Text(int group, int entry) const
{
    const PARA_ENTITY* entity = Entity(group, entry);
    return entity ? entity->text : QString();
}

int BlockParameters::Int(int group, int entry) const
{
    bool ok = false;
    const int value = Text(group, entry).trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

unsigned BlockParameters::Unsigned(int group, int entry) const
{
    bool ok = false;
    const unsigned value = Text(group, entry).trimmed().toUInt(&ok, 10);
    return ok ? value : 0;
}

float BlockParameters::Float(int group, int entry) const
{
    bool ok = false;
    const float value = Text(group, entry).trimmed().toFloat(&ok);
    return ok ? value : 0.0f;
}

int BlockParameters::Number(int group, int entry) const
{
    const PARA_ENTITY* entity = Entity(group, entry);
    return entity ? entity->number : 0;
}
