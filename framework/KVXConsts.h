#pragma once

#include "KVXAppInfoType.h"
#include "KVXFrameworkExport.h"

#include <QString>

namespace KVXConsts {

// "KVX" for 0, "BXO" for 1, "Unknown" for any other value.
KVXFRAMEWORK_EXPORT QString parseProductType(const ZUFProductType& type);

} // namespace KVXConsts
