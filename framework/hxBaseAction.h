#pragma once

#include "KVXFrameworkExport.h"
#include "VNLAction.h"

#include <QPointer>

#include <functional>
#include <type_traits>

class KVXGlobalShortCut;
#include <QWidget>

// The family's command object: a framework action that knows its ribbon place (page, group, parent),
// its icon, whether running it is reported to the usage collector and under which function code, and
// optionally a widget that stands for it. run() is connected to the action's own trigger; it calls
// doAction(), which subclasses override, and logs the outcome.
class KVXFRAMEWORK_EXPORT hxBaseAction : public VNLAction
{
    Q_OBJECT

public:
    enum ActionType
    {
        OrdinaryAction = 0,
        SeparatorAction = 1,
        SpacerAction = 2,
    };

    hxBaseAction();
    ~hxBaseAction() override;

    // The class name: every action of one class has the same name.
    QString getName() const override;
    // An icon made from the icon name, whatever the type.
    QIcon getIcon(IconType type) const override;

    int getLevel() const { return m_nLevel; }
    void setLevel(int level) { m_nLevel = level; }
    int getFnCode() const { return m_nFnCode; }
    void setFnCode(int code) { m_nFnCode = code; }
    QString getIconName() const { return m_sIconName; }
    void setIconName(const QString& name) { m_sIconName = name; }
    QString getPageName() const { return m_sPageName; }
    void setPageName(const QString& name) { m_sPageName = name; }
    QString getGroupName() const { return m_sGroupName; }
    void setGroupName(const QString& name) { m_sGroupName = name; }
    QString getParentName() const { return m_sParentName; }
    void setParentName(const QString& name) { m_sParentName = name; }
    bool getIsSupportUndoRedo() const { return m_bSupportUndoRedo; }
    void setIsSupportUndoRedo(bool support) { m_bSupportUndoRedo = support; }
    bool getIsSupportCollection() const { return m_bSupportCollection; }
    void setIsSupportCollection(bool support) { m_bSupportCollection = support; }
    QWidget* getWidget() const { return m_pWidget; }
    // The system-wide hotkey made by setShortcut, or null.
    KVXGlobalShortCut* getGlobalShortCut() const { return m_pGlobalShortCut; }

    // The ordinary shortcut; with the global-shortcut switch on, also a system-wide hotkey (replacing and
    // deleting the one made before; an empty text leaves none).
    virtual void setShortcut(const QString& keyText);
    // The caption; a widget takes it as its object name.
    virtual void setCaption(const QString& caption);
    // The enabled flag; a widget is enabled or disabled with it.
    virtual void setEnable(bool enable);
    virtual int actionType();
    // The work of the action: true when it succeeded. True in the base.
    virtual bool doAction();
    virtual bool QueryEnable();
    virtual bool QueryVisible();

    // Makes action classes creatable by name (for the UI configuration). Only names registered here are
    // ever created; the type is also registered with Qt's meta-type system under the same name.
    template <class T> static void registerActionType(const char* typeName)
    {
        static_assert(std::is_base_of<hxBaseAction, T>::value, "only actions can be registered");
        qRegisterMetaType<T>(typeName);
        registerActionFactory(QString::fromUtf8(typeName),
                              [] { return static_cast<hxBaseAction*>(new T()); });
    }
    // The separator and spacer classes, under "KVXSeparatorAction" and "hxSpacerAction".
    static void registerBuiltinActions();
    // A new action of a registered class; null for an unknown name or one registered for no action.
    static hxBaseAction* createByName(const QString& typeName);

public slots:
    // Does nothing while a modal window is open; else reports the use (when collected), runs doAction()
    // and logs the outcome.
    virtual void run();

protected:
    static void registerActionFactory(const QString& typeName, std::function<hxBaseAction*()> factory);

    int m_nLevel = 0;
    int m_nFnCode = 0;
    int m_nActionType = OrdinaryAction;
    QString m_sPageName;
    QString m_sGroupName;
    QString m_sParentName;
    bool m_bSupportUndoRedo = false;
    bool m_bSupportCollection = false;
    QPointer<QWidget> m_pWidget;
    // Set by subclasses that want setShortcut to register a system-wide hotkey too.
    bool m_bGlobalShortcut = false;
    KVXGlobalShortCut* m_pGlobalShortCut = nullptr;
};
