#pragma once

#include "app/views/PanelKindNotice.h"

#include <functional>

struct PARA_DLG_DATA;
struct UI_PNL_OTH_BLK_STRUCT;

// The device kinds of the panel's other blocks (codes 10061 to 10069): each code with its name
// and, once its device class exists, the factory that creates the device from the block's
// parameter tables. A code without a factory is reported once as not available yet; a code
// outside the table is skipped. GUI thread only.
class OtherBlockTable
{
public:
    using Factory = std::function<void(const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&)>;

    static constexpr int kFirstCode = 10061;
    static constexpr int kLastCode = 10069;

    // The name of a device kind ("Camera", ...), empty for a code outside the table.
    static QString KindName(int code);

    // Installs the factory of one code (a device family does this when it is created).
    void SetFactory(int code, Factory factory);
    // Creates the block's device, or reports its kind once; false when nothing was created.
    bool Build(const UI_PNL_OTH_BLK_STRUCT* block);
    const PanelKindNotice& Notice() const { return m_notice; }

private:
    Factory m_factories[kLastCode - kFirstCode + 1];
    PanelKindNotice m_notice;
};
