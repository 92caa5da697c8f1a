/*
 * Hands out the list of UI plug-in facades. They live as long as their libraries, so holders of
 * the list must not delete them.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IVNLUIPluginFacade;

class __attribute__((visibility("default"))) IVNLUIPluginFacadeManager
{
public:
    virtual ~IVNLUIPluginFacadeManager() {}
    virtual QList<IVNLUIPluginFacade*>* getUIPluginFacades() = 0;
};

Q_DECLARE_INTERFACE(IVNLUIPluginFacadeManager, "IVNLUIPluginFacadeManager")
