/*
 * Keeps a set of actions that can be looked up by name or walked by index with count(). As the
 * container owns its actions, callers must not delete what findAction() or action() returns.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IVNLAction;

class __attribute__((visibility("default"))) IVNLActionContainer
{
public:
    virtual ~IVNLActionContainer() {}
    virtual IVNLAction* findAction(const QString& name) = 0;
    virtual bool removeAction(const QString& name) = 0;
    // The container takes ownership.
    virtual bool addAction(IVNLAction* action) = 0;
    virtual int count() = 0;
    virtual IVNLAction* action(int index) = 0;
};

// Lets qobject_cast find the interface on a QObject; the string is its key, so no two interfaces
// may share one.
Q_DECLARE_INTERFACE(IVNLActionContainer, "IVNLActionContainer")
