#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class __attribute__((visibility("default"))) IVNLNavigatorChangePlugin
{
public:
    virtual ~IVNLNavigatorChangePlugin() {}
    // A navigator calls it on its frame when the user picks an item.
    virtual bool navigatorChanged(const QString& itemName, const QString& params) = 0;
};

Q_DECLARE_INTERFACE(IVNLNavigatorChangePlugin, "IVNLNavigatorChangePlugin")
