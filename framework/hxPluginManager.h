#pragma once

#include "IKVXSingleton.h"
#include "KVXFrameworkExport.h"

#include <QString>

class hxPluginManager;
extern template class IKVXSingleton<hxPluginManager>;

// Loads the framework's Qt plug-ins from the engine's plug-in folder and starts each root object that
// implements hxPluginInterface. Loaded plug-ins stay loaded until the process ends.
class KVXFRAMEWORK_EXPORT hxPluginManager : public IKVXSingleton<hxPluginManager>
{
    friend class IKVXSingleton<hxPluginManager>;

public:
    // Registers the layout actions, then loads every library of the plug-in folder. False only when the
    // folder does not exist or is refused (relative, or writable by others).
    bool LoadPlugins();
    // True when the file's root object is an hxPluginInterface whose initialize() answered true.
    bool LoadPlugin(const QString& filePath);
    // Nothing to do: plug-ins are never unloaded.
    void UnLoad();

protected:
    hxPluginManager() = default;
    ~hxPluginManager();
};
