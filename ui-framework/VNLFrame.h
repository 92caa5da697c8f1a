#pragma once

#include "IVNLFrame.h"
#include "IVNLNavigatorChangePlugin.h"
#include "VNLBaseFrame.h"
#include "VNLFrameInfo.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

#include <vector>

class IVNLAction;
class IVNLFrameExtension;
class IVNLFrameFactory;
class IVNLFrameLayout;
class IVNLFrameNavigator;
class IVNLStatusBar;
class IVNLUIService;
class VNLAction;
class VNLActionContainer;
class VNLMenuBar;

// One node of a document's frame tree. Its factories make its child frames (items) on demand; one item
// at a time is current and shown through the frame's layout, and a navigator lists the visible ones.
// Activation, commands, action refresh and state saving run over the whole subtree. The frame extension
// that the UI plug-ins contribute for the frame's URL gets the frame's actions, tool bar and context menu
// on the first activation.
class VNLFrame : public VNLBaseFrame, public virtual IVNLFrame, public IVNLNavigatorChangePlugin
{
    Q_OBJECT
    Q_INTERFACES(IVNLFrame IVNLNavigatorChangePlugin)

public:
    VNLFrame();
    ~VNLFrame() override;

    // IVNLFrame
    const QString& getFrameName() override;
    // The parent URL, "|" and the name; the name alone without a parent URL.
    QString getFrameURL() override;
    IVNLFrame* getOwner() override;
    IVNLFrame* getChildFrame(const QString& name) override;
    IVNLActionContainer* getActionContainer() override;
    IVNLToolBar* getToolBar() override;
    IVNLMenuBar* getPopupMenu() override;
    bool canClose() override;
    void execute(const QString& command, bool& handled, int a, int b) override;
    void activate() override;
    void deactivate() override;
    void setItemVisible(const QString& itemName, bool visible) override;
    void refreshNavigator() override;
    void refreshActions() override;

    // IVNLNavigatorChangePlugin: the user picked an item.
    bool navigatorChanged(const QString& itemName, const QString& params) override;

    virtual void setParams(const QString& params);
    // Subclasses push their factories into the factory vector.
    virtual void registerFrameFactory();
    virtual void initialize();
    virtual void doActivate();
    virtual void doDeactivate();
    // The first factory's name; a null string without factories.
    virtual QString getDefaultItemName();
    virtual bool getInitialItem(QString& name);
    virtual bool canChangeItem();
    // False for a name without a factory; the current item stays then.
    virtual bool changeItem(const QString& name);
    virtual QWidget* createItem(const QString& name);
    virtual IVNLFrameLayout* createFrameLayout();
    virtual IVNLFrameNavigator* createFrameNavigator();
    virtual IVNLToolBar* createToolBar();
    virtual void loadState();
    virtual void saveState();
    virtual void afterActivate();
    virtual void beforeClose();
    virtual void doExecute(const QString& command, bool& handled, int a, int b);
    virtual bool getFreeOnChange();
    virtual bool freeItem(const QString& name, bool destroy);
    virtual void updateActions();

    QSize sizeHint() const override;

    // Set-up by the factory that made the frame (or by the workspace frame on itself).
    void init(IVNLFrame* owner, IVNLUIService* service, const QString& parentURL);
    void setFrameInfo(const VNLFrameInfo& info);
    const VNLFrameInfo& frameInfo() const { return m_frameInfo; }
    VNLAction* addAction(const QString& name, const QString& caption, const QString& iconName,
                         const QString& hint);
    void connectPopupMenu(QWidget* widget);
    void disconnectPopupMenu(QWidget* widget);
    bool isActive() const { return m_active; }
    QWidget* getCurrentFrame() const { return m_currentChild; }
    QString getCurrentItemName() const { return m_currentItemName; }
    IVNLUIService* getUIService() const { return m_service; }
    IVNLFrameExtension* getFrameExtension();
    void registerExtensionFactories();
    QStringList visibleItemNames() const;
    QList<QWidget*> createAllItems();
    VNLFrame* childAt(int i) const;
    int childCount() const { return m_children.size(); }
    bool selectItem(const QString& name);
    // The frame of the URL's last segment below this one, or null.
    VNLFrame* findFrameByURL(const QString& url);
    void hideToolBar();
    void showToolBar();
    bool isToolBarWithdrawn() const { return m_toolBarWithdrawn; }
    void updateActionStates();
    void rebuildToolBars();
    IVNLStatusBar* getStatusBar();
    void showAsModalWindow(QWidget* parent);
    void showAsTopWindow(QWidget* parent);
    void loadStateAll();
    void saveStateAll();
    QString getExtensionKey() const;
    IVNLFrameLayout* getFrameLayout() const { return m_layout; }
    IVNLFrameNavigator* getFrameNavigator() const { return m_navigator; }
    const std::vector<IVNLFrameFactory*>& factories() const { return *m_factories; }
    QStringList& states() { return m_states; }
    const QStringList& states() const { return m_states; }

protected slots:
    virtual void doAfterExecute(IVNLAction* action);

protected:
    void changeEvent(QEvent* event) override;
    std::vector<IVNLFrameFactory*>& factoryList() { return *m_factories; }
    // Takes an item out of the tree; it goes once the running event is over, since the item's own
    // command may be what changes the item.
    static void disposeItem(QWidget* item);

private slots:
    void doPopupMenu(QPoint value);

private:
    void buildLayout();
    void retranslateActions();

    VNLFrameInfo m_frameInfo;
    QString m_currentItemName;
    std::vector<IVNLFrameFactory*>* m_factories;
    IVNLFrameLayout* m_layout = nullptr;
    IVNLFrameNavigator* m_navigator = nullptr;
    VNLActionContainer* m_actionContainer = nullptr;
    QMap<QString, QPointer<VNLFrame>> m_children;
    QPointer<QWidget> m_currentChild;
    bool m_active = false;
    bool m_extensionInitialized = false;
    IVNLFrame* m_owner = nullptr;
    IVNLUIService* m_service = nullptr;
    IVNLFrameExtension* m_extension = nullptr;
    QString m_extensionSubKey;
    QString m_parentURL;
    IVNLToolBar* m_toolBar = nullptr;
    VNLMenuBar* m_popupMenu = nullptr;
    QStringList m_states;
    QMap<QString, bool> m_itemVisibility;
    bool m_toolBarWithdrawn = false;
};
