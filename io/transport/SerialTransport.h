#pragma once

#include "io/transport/Sim485Comm.h"
#include "io/transport/SimSerialComm.h"
#include "io/transport/Transport.h"

#include <memory>

// The board master's USB serial port: a SimSerialComm with a 4096-byte buffer.
class SerialTransport : public Transport
{
public:
    SerialTransport(const char* portName, int baud, int controlCode);

    int Open() override;
    int Available() override;
    int Read(uint8_t* buffer, int capacity) override;
    int Write(const uint8_t* data, int length) override;
    void Close() override { }

private:
    SimSerialComm m_port;
};

// The board master's RS-485 port: every write goes to the slave address selected last (at
// first the one it was made with).
class Rs485Transport : public Transport
{
public:
    Rs485Transport(const char* portName, int baud, int controlCode, int slaveAddress);

    int Open() override;
    int Available() override;
    int Read(uint8_t* buffer, int capacity) override;
    int Write(const uint8_t* data, int length) override;
    void Close() override { }
    void SelectStation(int address) override { m_address = address; }

private:
    Sim485Comm m_port;
    int m_address;
};
