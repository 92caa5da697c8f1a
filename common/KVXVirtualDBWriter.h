/*
 * Declares the interface through which callers write a database without knowing the format or
 * target. The virtual destructor lets them delete a writer through this type.
 */
#pragma once

#include "KVXCommonExport.h"

class KVXVirtualDataBase;

// Writes a virtual database somewhere.
class KVXCOMMON_EXPORT KVXVirtualDBWriter
{
public:
    // Declaring a copy constructor suppresses the implicit default one, so it is requested here.
    KVXVirtualDBWriter() = default;
    KVXVirtualDBWriter(const KVXVirtualDBWriter&) = default;
    KVXVirtualDBWriter& operator=(const KVXVirtualDBWriter&) = default;
    virtual ~KVXVirtualDBWriter();

    virtual bool write(KVXVirtualDataBase* db) = 0;
};
