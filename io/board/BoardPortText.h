#pragma once

#include <QString>
#include <QStringList>

// The texts of a port specification: "port,device,device,..." where a device field may carry
// "$name#udi#udo" for an emulated board and "#" separates sub-fields. Pure parsing: nothing
// here opens a port or looks at the device.

namespace BoardPortText {

constexpr int kDefaultPort = 52001;
constexpr const char* kInProcessKeyword = "inprocess";

// The alias of `text` from a table "name,value;name,value": the text itself when aliases are
// off, the text is empty or no entry names it.
QString PortAlias(const QString& text, const QString& table, bool useAliases);

struct Emulation
{
    QString name; // empty: no emulated board
    int udiCount = 0;
    int udoCount = 0;
};

// Splits a device field at "$": the device text and the emulation of its second group (three
// or more "#"-fields; counts that add up to 0 or to more than 128 give no emulation).
QString DeviceText(const QString& field);
Emulation ParseEmulation(const QString& field);

struct NetworkDevice
{
    QString address;
    int port = kDefaultPort;
    int transportKind = 0; // 0 TCP, 1 UDP, 2 raw Ethernet
    bool client = false; // the device connects to the master
    // The keyword "inprocess" in place of the port or transport: an emulated board on this
    // field talks to the in-process stand-in device instead of a device on the network.
    bool inProcess = false;
};
NetworkDevice ParseNetworkDevice(const QString& deviceText);

struct SerialDevice
{
    int address = 0; // RS-485 only
    unsigned baud = 115200;
    int controlCode = 0;
};
SerialDevice ParseSerialDevice(const QString& deviceText, bool rs485);

// The serial port text "name#rs485": true when the second sub-field says rs485.
bool IsRs485(const QString& portText);

} // namespace BoardPortText
