/*
 * Keeps one shared facade behind a mutex: the helper's constructor makes it, its destructor
 * deletes it, and getUIPluginFacade hands it out.
 */
#include "GPluginHelper.h"

#include "ViewerUIPluginFacade.h"

#include <QMutex>

#include <new>

namespace {

QMutex& facadeMutex()
{
    static QMutex mutex;
    return mutex;
}

IVNLUIPluginFacade*& facadePointer()
{
    static IVNLUIPluginFacade* facade = nullptr;
    return facade;
}

} // namespace

GPluginHelper::GPluginHelper()
{
    QMutexLocker lock(&facadeMutex());
    // An existing facade is kept, so a second helper makes none; a failed allocation leaves the
    // pointer null, and callers then get null.
    if (!facadePointer())
        facadePointer() = new (std::nothrow) ViewerUIPluginFacade;
}

GPluginHelper::~GPluginHelper()
{
    QMutexLocker lock(&facadeMutex());
    delete facadePointer();
    facadePointer() = nullptr;
}

IVNLUIPluginFacade* GPluginHelper::facade()
{
    QMutexLocker lock(&facadeMutex());
    return facadePointer();
}

IVNLUIPluginFacade* getUIPluginFacade()
{
    // Made on the first call (thread-safe), destroyed at unload or exit.
    static GPluginHelper helper;
    return GPluginHelper::facade();
}
