#pragma once

#include "IVNLAction.h"

#include <QObject>
#include <QVariant>

class QAction;
class QMenu;
class QWidget;

// The framework's command object: the texts of a command (name, caption, hint, icon name, shortcut) with
// its visible and enabled flags. The action container that receives it makes the QAction, attaches it and
// routes its triggers to execute(); from then on the setters reach that QAction. Before, they only store
// the texts, which the container uses when it makes the QAction.
class VNLAction : public QObject, public IVNLAction
{
    Q_OBJECT
    Q_INTERFACES(IVNLAction)

public:
    VNLAction(const QString& name, const QString& caption, const QString& iconName);
    ~VNLAction() override;

    QString getName() const override;
    // The caption, or the name when the caption is empty.
    QString getCaption() const override;
    // The hint, or getCaption() when the hint is empty.
    QString getHint() const override;
    // The attached QAction's icon; before one is attached, the icon given to setIcon.
    QIcon getIcon(IconType type) const override;
    QString getShortCut() const override;
    bool isVisible() const override;
    bool isEnabled() const override;
    // Emits triggered(false).
    bool execute() override;
    bool isChecked() const override;

    virtual QAction* qAction() const;

    // Keeps the QAction as a child of this action; the action forgets it when it is destroyed elsewhere.
    void attachQAction(QAction* action);
    void setCaption(const QString& caption);
    void setHint(const QString& hint);
    // The visible flag that isVisible() reports; the attached QAction follows at once, and tool bars read the
    // flag again when they refresh.
    void setVisible(bool visible);
    // Kept, and given to the QAction when one is attached.
    void setIcon(const QIcon& icon);
    // With a QAction: its shortcut, application-wide.
    void setShortcut(const QString& text);
    void setData(const QVariant& data);
    QVariant data() const;
    void setCheckable(bool checkable);
    void setChecked(bool checked);
    void setShortcutContext(int context);
    // The QAction's menu; made (with parent) only when create is set and there is none.
    QMenu* getMenu(QWidget* parent, bool create);

signals:
    void triggered(bool checked);
    // Emits triggered(false).
    void triggered();

private slots:
    void onQActionDestroy(QObject* obj);

protected:
    QAction* m_pAction = nullptr;
    QString m_sName;
    QString m_sCaption;
    QString m_sHint;
    QString m_sIconName;
    QString m_sShortcut;
    // Kept for the QAction that is attached later.
    QIcon m_icon;
    // Set directly by subclasses; tool bars and containers read them when they refresh.
    bool m_bVisible = true;
    bool m_bEnabled = true;
};
