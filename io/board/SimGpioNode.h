#pragma once

#include "io/board/McuNode.h"

#include <memory>

// A board emulated in process, attached to a port node: the master hands it whole request
// frames and takes whole reply frames, and exchanges the raw IO values of the cyclic data
// with it directly.
class SimGpioNode
{
public:
    SimGpioNode();
    ~SimGpioNode();

    // Counts in table order: DI, DO, AII, AOI, AIV, AOV, PC, UDI, UDO.
    void Init(const char* name, int di, int dout, int aii, int aoi, int aiv, int aov, int pc,
        int udi, int udo);
    void SetParentData(const uint8_t* frame, int length);
    int GetParentData(uint8_t* destination);
    // From frame offset 4: each output's current value (the value while enabled, else its
    // default), 2 or 4 bytes; returns the byte count. The frame must hold 4 + that count.
    int GetDeviceOutData(uint8_t* frame) const;
    // From frame offset 4: each input's raw value, stopping once count bytes are used; a cyclic
    // reply still pending carries the new values.
    void SetDeviceInData(const uint8_t* frame, int count);
    // The payload sizes of the raw-value frames with a device behind the board: its outputs
    // (2 bytes for DO, AOI, AOV, 4 for UDO) and its inputs (2 for DI, AII, AIV, PC, 4 for UDI).
    int DeviceOutBytes() const;
    int DeviceInBytes() const;
    const char* GetEPName() const;
    bool IsEPIndicatorON() const;
    const MCU_IO_STRUCT* GetIO(int index) const;
    void UpdateIO(int index, const MCU_IO_STRUCT& record);

    McuNode& Node() { return *m_node; }

private:
    int DeviceBytes(bool inputs) const;

    std::unique_ptr<McuNode> m_node;
};
