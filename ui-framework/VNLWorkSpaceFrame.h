#pragma once

#include "IVNLUIService.h"
#include "VNLFrame.h"

class IVNLAppDesktop;
class IVNLMainForm;
class IVNLToolBarBuilder;
class IVNLUIPluginFacadeManager;
class VNLUIPluginList;

// The root frame of a document and its UI service: through it every frame of the tree reaches the main
// window's ribbon builder, desktop and status bar, the document context and the UI plug-ins. Opens frames
// by URL; a URL whose inner segment names no item throws VNLException ("Frame URL Error").
class VNLWorkSpaceFrame : public VNLFrame, public IVNLUIService
{
    Q_OBJECT
    Q_INTERFACES(IVNLUIService)

public:
    VNLWorkSpaceFrame();
    ~VNLWorkSpaceFrame() override;

    // IVNLUIService
    void* getContext() override;
    IVNLUIPlugin* getUIPlugin() override;
    IVNLAppDesktop* getDesktop() override;
    IVNLToolBarBuilder* getToolBarBuilder() override;
    IVNLStatusBar* getStatusBar() override;
    int getTag() override;
    void openFrameURL(const QString& url, const QString& param) override;
    using VNLFrame::initialize;
    void initialize(void* context) override;
    bool getFreeOnChange() override;

    // Refused while the frame is "Creating".
    bool changeItem(const QString& name) override;
    virtual void activateFrame();
    virtual void deactivateFrame();
    virtual void setTag(int tag);
    // Subclasses add the names of the status bar fields their document wants.
    virtual void getStatusBarItems(QStringList& items);
    virtual void setCurrentPage(const QString& pageName);

    void setToolBarBuilder(IVNLToolBarBuilder* builder);
    void setDesktop(IVNLAppDesktop* desktop);
    void setUIPluginFacadeManager(IVNLUIPluginFacadeManager* manager);
    // Hands the document's status bar field names to the main window and takes its status bar.
    void setMainForm(IVNLMainForm* mainForm);
    void setCurrentPageIndex(int index);
    bool isCreating() const;
    // Objects the workspace deletes when it goes.
    void addOwnedObject(IVNLFrame* object) { m_ownedObjects.append(object); }
    QString urlToOpen() const { return m_urlToOpen; }

private:
    QString m_urlToOpen;
    QString m_param;
    void* m_context = nullptr;
    VNLUIPluginList* m_pluginList = nullptr;
    IVNLUIPluginFacadeManager* m_facadeManager = nullptr;
    QList<IVNLFrame*> m_ownedObjects;
    IVNLToolBarBuilder* m_builder = nullptr;
    IVNLAppDesktop* m_desktop = nullptr;
    IVNLStatusBar* m_statusBar = nullptr;
    int m_tag = 0;
};
