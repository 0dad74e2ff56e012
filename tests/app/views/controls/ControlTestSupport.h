#pragma once

#include "app/core/SimPanelParam.h"
#include "app/core/UiPnlData.h"
#include "app/views/controls/ControlData.h"

#include <QVector>
#include <cstring>
#include <memory>

// A stand-in for model memory: one aligned 8-byte cell per block id, handed out by the address
// lookup the way the model runtime hands out its variables.
struct FakeModelMemory
{
    alignas(8) unsigned char cells[16][8] = {};
    int lookups = 0;
    bool lastWrite = false;
    float lastValue = 0.0f;

    ControlConnection::AddressLookup Lookup()
    {
        return [this](unsigned id, float value, bool write, int type) -> void* {
            ++lookups;
            lastWrite = write;
            lastValue = value;
            if (id >= 16)
                return nullptr;
            if (write && type == 3) // as the model runtime does for a float32 variable
                Set<float>(id, value);
            return cells[id];
        };
    }
    template <typename T> void Set(unsigned id, T value)
    {
        std::memcpy(cells[id], &value, sizeof value);
    }
    template <typename T> T As(unsigned id) const
    {
        T value;
        std::memcpy(&value, cells[id], sizeof value);
        return value;
    }
};

inline UI_PNL_ITEM_STRUCT MakeItem(int blockType, int dataType, QVector<float> reals = {},
    QVector<int32_t> ints = {}, unsigned id = 1, const QString& title = "Drive")
{
    UI_PNL_ITEM_STRUCT item;
    item.blk_type = blockType;
    item.blk_id = id;
    item.data_type = dataType;
    item.blk_title = title;
    item.blk_units = "N";
    item.blk_en = true;
    item.rdata = reals;
    item.idata = ints;
    return item;
}

inline SIM_PANEL_PARAM MakeRun(bool types64 = false, bool fixedPoint = false, int q = 0)
{
    SIM_PANEL_PARAM run;
    run.types_64bit = types64 ? 1 : 0;
    run.fixed_point = fixedPoint ? 1 : 0;
    run.fraction_bits = q;
    return run;
}
