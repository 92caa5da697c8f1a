// A plug-in library that asks for the framework's singletons from its own code.
#include "KVXAppInfo.h"
#include "hxUserSettingManager.h"

extern "C" Q_DECL_EXPORT void* kvxProbeAppInfo()
{
    return KVXAppInfo::getInstance();
}

extern "C" Q_DECL_EXPORT void* kvxProbeUserSettings()
{
    return hxUserSettingManager::getInstance();
}
