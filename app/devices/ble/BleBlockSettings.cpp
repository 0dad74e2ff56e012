/*
 * Turns a BLE block's parameter groups into the values the client's constructor takes, by fixed
 * group and entry positions.
 */
#include "app/devices/ble/BleBlockSettings.h"

#include "app/devices/BlockParameters.h"

#include <algorithm>
#include <iterator>

namespace {

QStringList Texts(const BlockParameters& parameters, int group)
{
    QStringList texts;
    for (int entry = 0; entry < 8; ++entry)
        texts << parameters.Text(group, entry);
    return texts;
}

} // namespace

BleBlockSettings BleBlockSettings::FromParameters(const PARA_DLG_DATA& parameters)
{
    const BlockParameters p(parameters);
    BleBlockSettings s;
    s.list1 = Texts(p, 1) + Texts(p, 2);
    s.list2 = Texts(p, 3);
    // The order is that of the constructor's first seven arguments, not of the entries. An entry
    // of 2 in the second or third place becomes 2000. The last is always 16, since Texts adds
    // eight texts per group, empty ones included.
    const int numbers[7] = { p.Int(0, 3), p.Int(0, 2) * 1000, p.Int(0, 5) * 1000, p.Number(0, 4),
        p.Int(0, 0), p.Int(0, 1), int(s.list1.size()) };
    std::copy(std::begin(numbers), std::end(numbers), s.numbers);
    s.window = p.Number(0, 6) != 0;
    s.tcp = p.Number(4, 0) != 0;
    s.serverAddress = p.Text(4, 1);
    s.serverPort = p.Int(4, 2);
    s.cipherType = p.Number(4, 3);
    s.keyText = p.Text(4, 4);
    return s;
}
