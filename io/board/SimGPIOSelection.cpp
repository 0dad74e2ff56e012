// SimGPIO: resolution and range selection, health and type texts, bits, the cyclic payload
// walks and quality-of-service entries.

#include "io/board/BoardCyclic.h"
#include "io/board/SimGPIO.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

bool IsDigital(uint8_t type)
{
    return type == GPIO_IO_DI || type == GPIO_IO_DO;
}

bool IsAnalog(uint8_t type)
{
    return type >= GPIO_IO_AII && type <= GPIO_IO_AOV;
}

bool IsUser(uint8_t type)
{
    return type == GPIO_IO_UDI || type == GPIO_IO_UDO;
}

QString AnalogText(int32_t entry)
{
    return QStringLiteral("%1bit-%2Hz").arg(entry & 0xFF).arg(uint32_t(entry) >> 8);
}

QString CounterText(int32_t entry)
{
    return QStringLiteral("%1 msec").arg(uint32_t(entry));
}

// The shortest decimal that reads back as the same float.
QString ShortestText(float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, int(result.ptr - text));
}

} // namespace

QStringList SimGPIO::GetIOSuppResStrings(const GPIO_IO_STRUCT* io)
{
    QStringList texts;
    if (!io)
        return texts;
    if (IsDigital(io->type)) {
        for (int channel = 0; channel < kGpioChannelSlots; ++channel)
            texts << QString::number(channel);
        return texts;
    }
    for (int32_t entry : io->resolutions) {
        if (IsAnalog(io->type)) {
            if ((entry & 0xFF) == 0)
                break;
            texts << AnalogText(entry);
        } else if (io->type == GPIO_IO_PC) {
            if (entry == 0)
                break;
            texts << CounterText(entry);
        } else if (IsUser(io->type)) {
            if (entry == 1)
                texts << QStringLiteral("Integer");
            else if (entry == 2)
                texts << QStringLiteral("Real");
        }
    }
    return texts;
}

void SimGPIO::SetIOSelRes(const QString& text, GPIO_IO_STRUCT* io)
{
    if (!io || IsDigital(io->type))
        return;
    int32_t selected = 0;
    if (IsUser(io->type)) {
        if (text == QLatin1String("Integer"))
            selected = io->resolutions[0];
        else if (text == QLatin1String("Real"))
            selected = io->resolutions[1];
    } else {
        for (int32_t entry : io->resolutions) {
            const bool ends = io->type == GPIO_IO_PC ? entry == 0 : (entry & 0xFF) == 0;
            if (ends)
                break;
            const QString offered = io->type == GPIO_IO_PC ? CounterText(entry) : AnalogText(entry);
            if (offered == text) {
                selected = entry;
                break;
            }
        }
    }
    io->sel_resolution = selected;
}

QStringList SimGPIO::GetIOSuppRangeStrings(const GPIO_IO_STRUCT* io)
{
    QStringList texts;
    if (!io || !(IsAnalog(io->type) || IsUser(io->type)))
        return texts;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(double(io->range_max[i]) - double(io->range_min[i])) > 1e-4)
            texts << ShortestText(io->range_min[i]) + QStringLiteral(" to ")
                    + ShortestText(io->range_max[i]);
    }
    return texts;
}

void SimGPIO::SetIOSelRange(const QString& text, GPIO_IO_STRUCT* io)
{
    if (!io || IsDigital(io->type) || io->type == GPIO_IO_PC)
        return;
    const QStringList parts = text.split(QStringLiteral("to"));
    io->sel_range_min = io->sel_range_max = io->sel_range_default = 0.0f;
    if (parts.size() != 2)
        return;
    io->sel_range_min = parts.at(0).trimmed().toFloat();
    io->sel_range_max = parts.at(1).trimmed().toFloat();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(double(io->range_min[i]) - double(io->sel_range_min)) <= 1e-4
            && std::fabs(double(io->range_max[i]) - double(io->sel_range_max)) <= 1e-4) {
            io->sel_range_default = io->range_default[i];
            return;
        }
    }
}

void SimGPIO::GetSelResAndRng(const GPIO_IO_STRUCT* io, GPIO_ABLK_STRUCT& block)
{
    if (!io)
        return;
    const int bits = std::min(io->sel_resolution & 0xFF, 32);
    block.raw_min = 0.0;
    block.raw_max = std::ldexp(1.0, bits) - 1.0;
    block.range_min = double(io->sel_range_min);
    block.range_max = double(io->sel_range_max);
}

QString SimGPIO::GetEPHealthString(const GPIO_ENDPOINT_STRUCT* endpoint)
{
    switch (endpoint ? endpoint->health : 0) {
    case 1:
        return QStringLiteral("Checksum Error");
    case 2:
        return QStringLiteral("HW Failure");
    case 3:
        return QStringLiteral("Resources Full");
    case 4:
        return QStringLiteral("Unknown Error");
    default:
        return QStringLiteral("Normal");
    }
}

QString SimGPIO::GetIOTypeString(const GPIO_IO_STRUCT* io)
{
    static const char* const names[]
        = { "DI", "DO", "AII", "AIV", "AOI", "AOV", "PC", "UDI", "UDO" };
    if (!io || io->type > GPIO_IO_UDO)
        return QString();
    return QLatin1String(names[io->type]);
}

void SimGPIO::InsertBit(uint32_t& word, uint32_t bit, uint8_t value)
{
    const uint32_t mask = 1u << (bit % 32);
    word = value ? (word | mask) : (word & ~mask);
}

uint8_t SimGPIO::ExtractBit(uint32_t word, uint32_t bit)
{
    return uint8_t((word >> (bit % 32)) & 1u);
}

int SimGPIO::PrepareSendNodeData_Recc(GPIO_NODE_STRUCT* node, uint8_t* buffer, bool lastRound)
{
    return BoardCyclic::PrepareNode(*node, buffer, kBufferSize, lastRound, NumberFormat());
}

int SimGPIO::ProcessRecvdNodeData_Recc(GPIO_NODE_STRUCT* node, const uint8_t* buffer)
{
    return BoardCyclic::ProcessNode(*node, buffer, kBufferSize, NumberFormat());
}

int SimGPIO::PrepareSendEPData(GPIO_ENDPOINT_STRUCT* endpoint, uint8_t* buffer, bool lastRound)
{
    return BoardCyclic::PrepareEndpoint(*endpoint, buffer, lastRound, NumberFormat());
}

int SimGPIO::ProcessRecvdEPData(GPIO_ENDPOINT_STRUCT* endpoint, const uint8_t* buffer)
{
    return BoardCyclic::ProcessEndpoint(*endpoint, buffer, NumberFormat());
}

void SimGPIO::SetEPQoS(uint32_t id, const QString& endPointName, int timeoutMs, int32_t* status)
{
    try {
        GPIO_ENDPOINT_STRUCT* endpoint = GetEPFromName(endPointName);
        if (!endpoint)
            return;
        GPIO_NODE_STRUCT* node = endpoint->node;
        while (node && std::find(m_portNodes.begin(), m_portNodes.end(), node) == m_portNodes.end())
            node = node->parent;
        if (!node)
            return;
        // The application registers its tags again at every run start: the same block and
        // status variable replace their earlier entry instead of adding one more per run.
        for (auto it = node->qos.begin(); it != node->qos.end(); ++it) {
            if ((*it)->id == id && (*it)->status == status) {
                delete *it;
                node->qos.erase(it);
                break;
            }
        }
        auto* entry = new GPIO_EP_QOS_STRUCT;
        entry->id = id;
        entry->timeout_ms = timeoutMs;
        entry->status = status;
        if (node->qos.empty() || timeoutMs < node->qos.front()->timeout_ms)
            node->qos.insert(node->qos.begin(), entry);
        else
            node->qos.push_back(entry);
    } catch (...) {
    }
}
