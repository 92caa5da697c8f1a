#pragma once

#include "KVXFrameworkExport.h"

// Carries the library's name; it has no members and no behaviour.
class KVXFRAMEWORK_EXPORT KVXFramework
{
public:
    KVXFramework();
    KVXFramework& operator=(const KVXFramework& other);
};
