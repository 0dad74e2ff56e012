#pragma once

#include <QString>

struct PARA_DLG_DATA;

// What one serial block (code 10068) of the panel configuration asks for, read from its
// parameter tables by position (G1.E0 is entry 0 of group 1): the selector G0.E0 (0 USB, 1
// Bluetooth), the send and receive sizes G0.E2 and G0.E3 (each plus 10 bytes), the reconnection
// period G0.E6 (ms), the USB device index, baud and mode G1.E0 to G1.E2, and the Bluetooth name
// and second identifier G2.E0 and G2.E1. A group or entry the tables lack reads as empty or 0,
// and a size with its margin stays within 0 and the int range.
struct SerialBlockSettings
{
    static constexpr int kUsbSelector = 0;
    static constexpr int kBluetoothSelector = 1;
    // Bytes added to the block's send and receive sizes.
    static constexpr int kCapacityMargin = 10;

    int selector = 0;
    int sendCapacity = kCapacityMargin;
    int receiveCapacity = kCapacityMargin;
    int reconnectPeriodMs = 0;
    int usbDeviceIndex = 0;
    int usbBaud = 0;
    int usbMode = 0;
    QString btName;
    QString btSecond;

    static SerialBlockSettings FromParameters(const PARA_DLG_DATA& parameters);
};
