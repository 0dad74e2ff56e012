#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The I/O configuration read from "simio.cfg". Created by ConfigIOFileIO::Load and freed by
// ConfigIOFileIO::DeleteData; the lists own their records. GUI thread.

// One panel block bound to one board IO; the nine texts are kept exactly as written.
struct SIM_IO_EL_STRUCT
{
    uint32_t blk_id = 0;
    QString ep_name; // endpoint name
    QString io_name;
    QString type;
    QString res; // selected resolution
    QString rng; // selected range
    QString umf; // scale factor
    QString uoff; // offset
    QString ulmt1; // lower limit
    QString ulmt2; // upper limit
};

struct SIM_COMPUTE_NODE_STRUCT
{
    QString ip;
    QList<uint32_t> blk_ids;
};

struct TARGET_IO
{
    uint32_t tio_type = 0;
    uint32_t tio_id = 0;
    QString tio_pin;
    QString tio_pin_id;
    QString tio_pin_grp;
};

struct SIM_HW_STRUCT
{
    QStringList io_ips; // board port specifications
    QList<SIM_IO_EL_STRUCT*> io_el;
    QList<SIM_COMPUTE_NODE_STRUCT*> cmp_node;
    QList<TARGET_IO*> tio;
    QStringList ep_qos; // "block id#endpoint#setting" tags
};
