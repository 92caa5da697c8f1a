#pragma once

#include <QIcon>
#include <QPointer>
#include <QToolButton>
#include <QVector>

class QMenu;
class QSignalMapper;
namespace HarloRibbon {
class RibbonPage;
}

// A menu button whose chosen entry becomes its default action: the button then runs that command and,
// by its change flags, shows its icon (bit 0) and text (bit 1).
class VNLComboButton : public QToolButton
{
    Q_OBJECT

public:
    explicit VNLComboButton(QWidget* parent = nullptr);
    ~VNLComboButton() override;

    using QToolButton::addAction;
    // The entry is made in the button's menu; a mapped entry becomes choosable.
    QAction* addAction(const QIcon& icon, const QString& text, bool mapped);
    // The action moves into the button's menu.
    void addAction(QAction* action, const QIcon& icon, bool mapped);
    QAction* addSeparator();
    int count() const;
    QList<QAction*> actions() const;
    int currentIndex() const { return m_currentIndex; }
    QMenu* comboMenu() const { return m_menu; }
    HarloRibbon::RibbonPage* ribbonPage() const;

    void setChangeFlags(int flags);
    int changeFlags() const { return m_changeFlags; }
    void setCheckableActions(bool checkable) { m_checkable = checkable; }

    QSize sizeHint() const override;

public slots:
    void doChangeNameIcon(QString strName);

protected:
    void actionEvent(QActionEvent* event) override;
    // An entry taken out of the menu is no longer choosable.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mapAction(QAction* action, const QString& mapping, bool mapped);
    void makeFirstDefault(QAction* action);
    void forgetAction(QAction* action);
    void restoreOwnLook();
    void requestGroupLayout();

    QMenu* m_menu = nullptr;
    QSignalMapper* m_mapper = nullptr;
    int m_currentIndex = -1;
    QVector<QAction*> m_actions;
    // Guarded: the page may be deleted while the button lives on in its widget action.
    QPointer<HarloRibbon::RibbonPage> m_page;
    bool m_checkable = true;
    int m_changeFlags = 3;
    // The button's own text and icon, put back over the default action's unless the flags say otherwise.
    QString m_ownText;
    QIcon m_ownIcon;
    bool m_restoring = false;
};
