#pragma once

#include "CadDbExport.h"

namespace caddb {

class OdDbDatabase;

// Told when a database goes away, so that what was kept about it can go too.
class CADDB_EXPORT OdDbDatabaseReactor
{
public:
    virtual ~OdDbDatabaseReactor();
    virtual void goodbye(const OdDbDatabase* database) = 0;
};

} // namespace caddb
