#include "app/devices/BlockParameters.h"

#include "app/core/ParaDlgData.h"

namespace BlockParameters {

namespace {

const PARA_ENTITY* Find(const PARA_DLG_DATA& parameters, int group, int entry)
{
    const PARA_ENTITY_GROUP* found = parameters.groups.value(group, nullptr);
    return found ? found->entities.value(entry, nullptr) : nullptr;
}

} // namespace

bool Has(const PARA_DLG_DATA& parameters, int group, int entry)
{
    return Find(parameters, group, entry) != nullptr;
}

QString Text(const PARA_DLG_DATA& parameters, int group, int entry)
{
    const PARA_ENTITY* found = Find(parameters, group, entry);
    return found ? found->text : QString();
}

int32_t Int(const PARA_DLG_DATA& parameters, int group, int entry)
{
    return Text(parameters, group, entry).toInt(nullptr, 10);
}

uint32_t Unsigned(const PARA_DLG_DATA& parameters, int group, int entry)
{
    return Text(parameters, group, entry).toUInt(nullptr, 10);
}

int32_t Number(const PARA_DLG_DATA& parameters, int group, int entry)
{
    const PARA_ENTITY* found = Find(parameters, group, entry);
    return found ? found->number : 0;
}

} // namespace BlockParameters
