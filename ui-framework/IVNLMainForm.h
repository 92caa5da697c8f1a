/*
 * Gives documents and plug-ins one entry point to the shared parts of the application: ribbon
 * builder, status bar, desktop, open documents and UI facades. Documents are walked with
 * mdiChildCount() and mdiChild(), and files are opened through openFile().
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IVNLAppDesktop;
class IVNLMDIChild;
class IVNLStatusBar;
class IVNLToolBarBuilder;
class IVNLUIFacade;
class VNLRibbonBar;

// The main window as documents and plug-ins see it. The spare operations keep their places in the table.
class __attribute__((visibility("default"))) IVNLMainForm
{
public:
    virtual ~IVNLMainForm() {}
    virtual IVNLToolBarBuilder* getToolBarBuilder() = 0;
    virtual void setStatusBarItems(const QStringList& items) = 0;
    virtual QString getDesktopName() = 0;
    virtual void spare1(void* arg) = 0;
    virtual int mdiChildCount() = 0;
    virtual IVNLMDIChild* mdiChild(int index) = 0;
    virtual IVNLMDIChild* activeMDIChild() = 0;
    virtual void spare2(void* arg) = 0;
    virtual bool spare3() = 0;
    virtual bool spare4() = 0;
    // Has the same parameters and result as the longer openFile() of IVNLUIFacade.
    virtual IVNLMDIChild* openFile(const QString& fileName, bool flag, const QString& text1,
                                   const QString& text2) = 0;
    virtual QString getAppPath() = 0;
    virtual IVNLAppDesktop* getDesktop() = 0;
    virtual IVNLStatusBar* getStatusBar() = 0;
    virtual void spare5(void* arg) = 0;
    // A pointer to the list, not a copy: a change made through it is seen by everyone who holds
    // the same list.
    virtual QList<IVNLUIFacade*>* getUIFacadeList() = 0;
    // The facade side of these two searches is getRegionName() and supportOpenFileBySuffix().
    virtual IVNLUIFacade* findUIFacade(const QString& regionName) = 0;
    virtual IVNLUIFacade* findUIFacadeBySuffix(const QString& suffix) = 0;
    virtual bool spare6(void* arg) = 0;
    virtual int spare7() = 0;
    // A concrete class, only declared here; callers need its full definition to use the result.
    virtual VNLRibbonBar* getRibbonBar() = 0;
};

Q_DECLARE_INTERFACE(IVNLMainForm, "IVNLMainForm")
