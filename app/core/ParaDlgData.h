#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// An other block's parameters in groups, built by SimUIPnlHelper::GetParaData from the block's
// "group%name%text%number" entries and freed by SimUIPnlHelper::DeleteParaData, which owns the
// whole table through its top record. The panel builder reads entities by position.

struct PARA_ENTITY
{
    QString name;
    QString text; // the entry's value as written
    int32_t number = 0; // the entry's value as a base-10 integer, 0 when not a number
};

struct PARA_ENTITY_GROUP
{
    QString name;
    QList<PARA_ENTITY*> entities; // file order
};

struct PARA_DLG_DATA
{
    QString title;
    QList<PARA_ENTITY_GROUP*> groups; // order of first appearance
};
