#pragma once

#include "app/views/PanelKindNotice.h"

#include <functional>

struct PARA_DLG_DATA;
struct UI_PNL_OTH_BLK_STRUCT;

// The other-block codes of "simpnl.cfg", one per device kind of a block.
enum OtherBlockCode : int {
    kCameraBlock = 10061,
    kAudioSourceBlock = 10062,
    kAudioSinkBlock = 10063,
    kSensorsBlock = 10064,
    kSpeechBlock = 10065,
    kMediaFileBlock = 10066,
    kSmsBlock = 10067,
    kSerialBlock = 10068,
    kBleBlock = 10069,
};

// The device kinds of the panel's other blocks (codes 10061 to 10069): each code with its name
// and the factory that its kind installs (DeviceKind::InstallFactories), which creates the
// device from the block's parameter tables. A kind whose device this build does not have is
// reported once as not available; a code outside the table is skipped. GUI thread only.
class OtherBlockTable
{
public:
    // Creates the block's device; true when it did (a failure is the kind's to report).
    using Factory = std::function<bool(const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&)>;

    static constexpr int kFirstCode = kCameraBlock;
    static constexpr int kLastCode = kBleBlock;

    // The name of a device kind ("Camera", ...), empty for a code outside the table.
    static QString KindName(int code);

    // Installs the factory of one code (the kind does this when the hub is made; tests put
    // their own in place).
    void SetFactory(int code, Factory factory);
    // Creates the block's device, or reports its kind once; false when nothing was created.
    bool Build(const UI_PNL_OTH_BLK_STRUCT* block);
    // Says once that the kind of this code is not available in this build.
    void ReportNotAvailable(int code);
    const PanelKindNotice& Notice() const { return m_notice; }

private:
    Factory m_factories[kLastCode - kFirstCode + 1];
    PanelKindNotice m_notice;
};
