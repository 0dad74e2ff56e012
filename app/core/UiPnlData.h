#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

// The UI-panel tree read from "simpnl.cfg". Every record is created with new by
// ConfigUIPnlFileIO::Load (or an editing operation of SimUIPnlHelper) and freed by
// SimUIPnlHelper::DeleteData; lists own their records, the back links are not owned. Built and
// read on the GUI thread.

struct UI_PNL_GROUP_STRUCT;
struct UI_PNL_SUB_WND_STRUCT;

// One panel item: a control, meter or display bound to a model variable.
struct UI_PNL_ITEM_STRUCT
{
    int32_t blk_type = 0; // block type code (51 push button ... 359 set-value entry)
    uint32_t blk_id = 0; // model block id
    int32_t data_type = 0; // data type code of the bound variable
    int32_t data_size = 1; // element count of the bound variable
    QString blk_title;
    QString blk_units;
    bool blk_en = false; // only enabled items are built
    QStringList sdata; // positional parameters; meaning per block type
    QVector<float> rdata;
    QVector<int32_t> idata;
    UI_PNL_SUB_WND_STRUCT* sub_wnd = nullptr; // owner, not owned
};

struct UI_PNL_SUB_WND_STRUCT
{
    UI_PNL_GROUP_STRUCT* group = nullptr; // owner, not owned
    QString name;
    int32_t type = 0; // 1 controls, 2 time plot, 3 table, 4 2-D plot, 5 3-D plot, 6 image, 7 text,
                      // 8 2-D scene, 9 no window
    QList<UI_PNL_ITEM_STRUCT*> items;
};

struct UI_PNL_GROUP_STRUCT
{
    QString name;
    QList<UI_PNL_SUB_WND_STRUCT*> sub_wnds;
};

// One device block (camera, SMS, ...) with its positional parameters.
struct UI_PNL_OTH_BLK_STRUCT
{
    uint32_t blk_id = 0;
    uint32_t ref_id = 0;
    int32_t custom_type = 0; // other-block code 10061 to 10069
    QStringList blk_para;
    QStringList blk_para_gen; // "group%name%text%number" entries
};

struct UI_PNL_STRUCT
{
    int32_t dp_math = 0;
    QList<UI_PNL_GROUP_STRUCT*> groups;
    QList<UI_PNL_OTH_BLK_STRUCT*> oth_blks;
    QStringList fpatha;
    QStringList ftimea;
    QStringList dlls; // libraries loaded before the model starts
};

// The workspace block handed to SimUIPnlHelper::SetGrpSubwndIndex: its id and title.
struct WSP_BLK_ITEM_STRUCT
{
    uint32_t blk_id = 0;
    QString blk_title;
};
