#include "app/devices/ble/BleBlockSettings.h"

#include "app/core/ParaDlgData.h"

#include <algorithm>
#include <iterator>

namespace {

const PARA_ENTITY* Entry(const PARA_DLG_DATA& parameters, int group, int entry)
{
    if (group >= parameters.groups.size() || !parameters.groups[group])
        return nullptr;
    const QList<PARA_ENTITY*>& entries = parameters.groups[group]->entities;
    return entry < entries.size() ? entries[entry] : nullptr;
}

QString Text(const PARA_DLG_DATA& parameters, int group, int entry)
{
    const PARA_ENTITY* found = Entry(parameters, group, entry);
    return found ? found->text : QString();
}

// The text read as a base-10 integer, 0 when it is not one.
int Int(const PARA_DLG_DATA& parameters, int group, int entry)
{
    return Text(parameters, group, entry).trimmed().toInt();
}

int Number(const PARA_DLG_DATA& parameters, int group, int entry)
{
    const PARA_ENTITY* found = Entry(parameters, group, entry);
    return found ? found->number : 0;
}

QStringList Texts(const PARA_DLG_DATA& parameters, int group)
{
    QStringList texts;
    for (int entry = 0; entry < 8; ++entry)
        texts << Text(parameters, group, entry);
    return texts;
}

} // namespace

BleBlockSettings BleBlockSettings::FromParameters(const PARA_DLG_DATA& p)
{
    BleBlockSettings s;
    s.list1 = Texts(p, 1) + Texts(p, 2);
    s.list2 = Texts(p, 3);
    const int numbers[7] = { Int(p, 0, 3), Int(p, 0, 2) * 1000, Int(p, 0, 5) * 1000,
        Number(p, 0, 4), Int(p, 0, 0), Int(p, 0, 1), int(s.list1.size()) };
    std::copy(std::begin(numbers), std::end(numbers), s.numbers);
    s.window = Number(p, 0, 6) != 0;
    s.tcp = Number(p, 4, 0) != 0;
    s.serverAddress = Text(p, 4, 1);
    s.serverPort = Int(p, 4, 2);
    s.cipherType = Number(p, 4, 3);
    s.keyText = Text(p, 4, 4);
    return s;
}
