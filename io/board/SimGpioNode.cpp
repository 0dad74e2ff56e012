#include "io/board/SimGpioNode.h"

SimGpioNode::SimGpioNode()
    : m_node(std::make_unique<McuNode>())
{
}

SimGpioNode::~SimGpioNode() = default;

void SimGpioNode::Init(const char* name, int di, int dout, int aii, int aoi, int aiv, int aov,
    int pc, int udi, int udo)
{
    const int counts[McuEp::kGroups] = { di, dout, aii, aoi, aiv, aov, pc, udi, udo };
    m_node->Initialize(name, counts);
    m_node->EndPoint().ResetIO();
}

void SimGpioNode::SetParentData(const uint8_t* frame, int length)
{
    m_node->SetData(frame, length);
}

int SimGpioNode::GetParentData(uint8_t* destination)
{
    return m_node->GetData(destination);
}

int SimGpioNode::GetDeviceOutData(uint8_t* frame) const
{
    const McuEp& ep = m_node->EndPoint();
    int at = 4;
    for (int i = 0; i < ep.Count(); ++i) {
        const int kind = ep.Get_IO(i)->kind;
        if (!McuEp::IsOutput(kind))
            continue;
        const uint32_t value = uint32_t(ep.GetOutData(i));
        const int bytes = McuEp::CyclicBytes(kind);
        for (int b = 0; b < bytes; ++b)
            frame[at + b] = uint8_t((value >> (8 * b)) & 0xFF);
        at += bytes;
    }
    return at - 4;
}

void SimGpioNode::SetDeviceInData(const uint8_t* frame, int count)
{
    McuEp& ep = m_node->EndPoint();
    int used = 0;
    for (int i = 0; i < ep.Count() && used < count; ++i) {
        const int kind = ep.Get_IO(i)->kind;
        if (!McuEp::IsInput(kind))
            continue;
        const int bytes = McuEp::CyclicBytes(kind);
        if (used + bytes > count)
            break;
        uint32_t value = 0;
        for (int b = 0; b < bytes; ++b)
            value |= uint32_t(frame[4 + used + b]) << (8 * b);
        ep.SetInData(i, int32_t(value));
        used += bytes;
    }
    m_node->RefreshCyclicReply();
}

int SimGpioNode::DeviceInBytes() const
{
    return DeviceBytes(true);
}

int SimGpioNode::DeviceOutBytes() const
{
    return DeviceBytes(false);
}

int SimGpioNode::DeviceBytes(bool inputs) const
{
    const McuEp& ep = m_node->EndPoint();
    int bytes = 0;
    for (int i = 0; i < ep.Count(); ++i) {
        const int kind = ep.Get_IO(i)->kind;
        if (inputs ? McuEp::IsInput(kind) : McuEp::IsOutput(kind))
            bytes += McuEp::CyclicBytes(kind);
    }
    return bytes;
}

const char* SimGpioNode::GetEPName() const
{
    return m_node->EndPoint().GetEPName();
}

bool SimGpioNode::IsEPIndicatorON() const
{
    return m_node->EndPoint().SettingsByte() != 0;
}

const MCU_IO_STRUCT* SimGpioNode::GetIO(int index) const
{
    return m_node->EndPoint().Get_IO(index);
}

void SimGpioNode::UpdateIO(int index, const MCU_IO_STRUCT& record)
{
    m_node->EndPoint().Update_IO(index, record);
}
