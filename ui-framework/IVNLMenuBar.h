/*
 * Builds a menu from actions given by name and placed by menu path.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class VNLActionContainer;

class __attribute__((visibility("default"))) IVNLMenuBar
{
public:
    virtual ~IVNLMenuBar() {}
    virtual void addAction(const QString& menuPath, const QString& actionName) = 0;
    /* Takes the concrete container class, so an IVNLActionContainer pointer does not compile here.
       A subclass that overrides just one overload hides the other from calls made through the
       subclass. */
    virtual void addAction(const QString& menuPath, const QString& actionName,
                           VNLActionContainer* container) = 0;
    virtual QAction* addSeparator(const QString& menuPath) = 0;
    virtual void removeAction(const QString& menuPath, const QString& actionName) = 0;
    virtual void clear() = 0;
};

Q_DECLARE_INTERFACE(IVNLMenuBar, "IVNLMenuBar")
