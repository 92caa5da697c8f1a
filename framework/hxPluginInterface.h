#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

// What a plug-in of the framework implements beside QObject. The framework only calls initialize(); the
// descriptive operations are for the plug-in's own users.
class hxPluginInterface
{
public:
    virtual ~hxPluginInterface() = default;
    virtual QString pluginName() const { return QString(); }
    virtual QString pluginVersion() const { return QString(); }
    virtual QString pluginDescription() const { return QString(); }
    // Starts the plug-in; false when it cannot run.
    virtual bool initialize() = 0;
};

#define hxPluginInterface_iid "com.harlo.KVXFramework.hxPluginInterface/1.0"
Q_DECLARE_INTERFACE(hxPluginInterface, hxPluginInterface_iid)
