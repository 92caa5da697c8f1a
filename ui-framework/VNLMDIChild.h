#pragma once

#include "IVNLMDIChild.h"

#include <QPointer>
#include <QWidget>

class IVNLDocumentContext;
class IVNLMainForm;
class IVNLUIFacade;
class IVNLUIPluginFacadeManager;
class QHBoxLayout;
class VNLWorkSpaceFrame;

// A document of the main window: the widget in an MDI sub-window. It makes the document's workspace
// frame, wires it to the main window's ribbon builder, status bar and desktop, and forwards the main
// window's calls to it.
class VNLMDIChild : public QWidget, public virtual IVNLMDIChild
{
    Q_OBJECT
    Q_INTERFACES(IVNLMDIChild)

public:
    VNLMDIChild(IVNLMainForm* mainForm, IVNLUIPluginFacadeManager* facadeManager);
    ~VNLMDIChild() override;

    // IVNLMDIChild
    // The context's title; "unnamed" without a context or a workspace frame.
    QString getTitle() override;
    void spare1() override;
    void spare2() override;
    void spare3() override;
    // The frames put their tool bars back onto the ribbon.
    void customMainForm() override;
    void refreshActions() override;
    void activate() override;
    void deactivate() override;
    void setCurrentPage(const QString& pageName) override;
    IVNLUIService* getUIService() override;

    // Makes and sets up the workspace frame; when a step throws, the frame is deleted and the exception
    // passed on. The context is not owned.
    virtual void initialize(IVNLDocumentContext* context, IVNLUIFacade* facade);
    virtual void getStatusBarItems(QStringList& items);
    virtual void updateActionStates();
    virtual void rebuildToolBars();
    virtual VNLWorkSpaceFrame* createWorkSpaceFrame() = 0;
    virtual bool canCloseDocument();

    void loadState();
    void saveState();
    QHBoxLayout* getLayout() const { return m_layout; }
    VNLWorkSpaceFrame* workSpaceFrame() const { return m_workSpace; }
    IVNLMainForm* mainForm() const { return m_mainForm; }
    IVNLUIPluginFacadeManager* facadeManager() const { return m_facadeManager; }

protected:
    bool event(QEvent* event) override;
    // Saves the frame states, also when the close is then refused.
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpWorkSpace(IVNLDocumentContext* context);

    IVNLMainForm* m_mainForm = nullptr;
    IVNLUIPluginFacadeManager* m_facadeManager = nullptr;
    QPointer<VNLWorkSpaceFrame> m_workSpace;
    QHBoxLayout* m_layout = nullptr;
    IVNLDocumentContext* m_context = nullptr;
};
