#pragma once

#include <QString>

// One field of a data-store table: its name and its type code (2 integer, 3 number, 4 text).
struct KVXFieldNameType
{
    QString name;
    int type = 0;
};
