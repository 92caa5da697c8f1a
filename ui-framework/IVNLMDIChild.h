/*
 * Stands for one document window inside the main window, which hands it out by index or as the
 * active one. getUIService() leads on to the document's workspace frame, and from there to its
 * tool bar and actions.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IVNLUIService;

class __attribute__((visibility("default"))) IVNLMDIChild
{
public:
    virtual ~IVNLMDIChild() {}
    virtual QString getTitle() = 0;
    virtual void spare1() = 0;
    virtual void spare2() = 0;
    virtual void spare3() = 0;
    virtual void customMainForm() = 0;
    virtual void refreshActions() = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void setCurrentPage(const QString& pageName) = 0;
    virtual IVNLUIService* getUIService() = 0;
};

Q_DECLARE_INTERFACE(IVNLMDIChild, "IVNLMDIChild")
