// The back end's entry points, resolved by name by the collaboration front.
#include "KVXLocalCWLoginImpl.h"
#include "KVXLocalCWOCRImpl.h"
#include "KVXNetwork.h"

#include <new>

#define KVXLOCAL_ENTRY extern "C" Q_DECL_EXPORT

namespace {

template <class Manager, class Interface> void make(Interface** out)
{
    try {
        *out = new Manager;
    } catch (const std::bad_alloc&) {
        *out = nullptr;
    }
}

// The managers this back end does not have: the caller's pointer stays as it was.
void noManager(void*) {}

} // namespace

KVXLOCAL_ENTRY void initLoginManager(KVXCWLogin** out)
{
    make<KVXLocalCWLoginImpl>(out);
}

KVXLOCAL_ENTRY void initOcr(KVXCWOCR** out)
{
    make<KVXLocalCWOCRImpl>(out);
}

KVXLOCAL_ENTRY void releaseNetwork()
{
    KVXNetwork::delInstance();
}

KVXLOCAL_ENTRY void initUserManager(void* out)
{
    noManager(out);
}
KVXLOCAL_ENTRY void initProjectListManager(void* out)
{
    noManager(out);
}
KVXLOCAL_ENTRY void initProjectPermissionManager(void* out)
{
    noManager(out);
}
KVXLOCAL_ENTRY void initProjectDataSynchronizer(void* out)
{
    noManager(out);
}
KVXLOCAL_ENTRY void initIdManager(void* out)
{
    noManager(out);
}
KVXLOCAL_ENTRY void initFileService(void* out)
{
    noManager(out);
}
KVXLOCAL_ENTRY void initMessage(void* out)
{
    noManager(out);
}
KVXLOCAL_ENTRY void initCommon(void* out)
{
    noManager(out);
}
