/*
 * Emits the singleton instantiation that the header declares extern for its users.
 */
#include "KVXLicense.h"

#include "KVXLicenseImpl.h"

template class IKVXSingleton<KVXLicense, KVXLicenseImpl>;

KVXLicense::KVXLicense() = default;
KVXLicense::~KVXLicense() = default;
