#pragma once

#include "OdDbDatabase.h"

#include <functional>

namespace caddb {

namespace Oda {
enum FileShareMode
{
    kShareDenyReadWrite = 0x10,
    kShareDenyWrite = 0x20,
    kShareDenyRead = 0x30,
    kShareDenyNo = 0x40
};
} // namespace Oda

// The services the database needs of the program, the reading of drawings among them.
class CADDB_EXPORT OdDbHostAppServices
{
public:
    virtual ~OdDbHostAppServices();
    // Reads a DXF (or DWG through the converter) into a new database; OdError eCantOpenFile with the
    // reason when it cannot. Any thread may read.
    OdDbDatabasePtr readFile(const OdString& fileName, bool allowCPConversion = false,
                             bool partialLoad = false, Oda::FileShareMode shareMode = Oda::kShareDenyNo,
                             const OdString& password = OdString()) const;
    // The same, telling progress (0 to 100, on the reading thread) as it reads; when progress answers
    // false the read stops with OdError eUserBreak.
    OdDbDatabasePtr readFile(const OdString& fileName,
                             const std::function<bool(int percent)>& progress) const;
    // Fading of external references; kept for callers, nothing fades here.
    void setXDWGFADECTL(int value) { m_fade = value; }
    int getXDWGFADECTL() const { return m_fade; }

private:
    int m_fade = 0;
};

// The services of the system the database runs on.
class CADDB_EXPORT OdDbSystemServices
{
public:
    virtual ~OdDbSystemServices();
};

// Starts the database library once per process (later calls only count); odUninitialize pairs with it.
CADDB_EXPORT void odInitialize(OdDbSystemServices* services);
CADDB_EXPORT void odUninitialize();
// How many times odInitialize ran (for the program's own checks).
CADDB_EXPORT int odInitializeCount();

} // namespace caddb
