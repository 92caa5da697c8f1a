/*
 * Selects an item from code through setCurrent(); a pick by the user travels the other way, to the
 * frame's navigatorChanged(), with the same name and parameters.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class __attribute__((visibility("default"))) IVNLFrameNavigator
{
public:
    virtual ~IVNLFrameNavigator() {}
    virtual bool setCurrent(const QString& name, const QString& params) = 0;
    virtual void loadState() = 0;
    virtual void saveState() = 0;
    virtual void refresh(const QStringList& itemNames) = 0;
};

Q_DECLARE_INTERFACE(IVNLFrameNavigator, "IVNLFrameNavigator")
