#pragma once

#include <QString>
#include <QStringList>

struct PARA_DLG_DATA;

// The constructor arguments of the BLE client, read from a BLE block's parameter groups (other
// block 10069). An entry the block lacks reads as an empty text and the number 0.
struct BleBlockSettings
{
    int numbers[7] = {};
    QStringList list1; // G1.E0 .. G1.E7, then G2.E0 .. G2.E7
    QStringList list2; // G3.E0 .. G3.E7
    bool window = false;
    bool tcp = false;
    QString serverAddress;
    int serverPort = 0;
    int cipherType = 0;
    QString keyText;

    static BleBlockSettings FromParameters(const PARA_DLG_DATA& parameters);
};
