#pragma once

#include "HarloRibbonExport.h"

#include <QList>
#include <QPointer>
#include <QToolBar>

class QMenu;
class QToolButton;

namespace HarloRibbon {

// The small tool bar of favourite commands in the ribbon's title row. Its customise button
// opens a menu that shows or hides each command; the menu is announced before it shows so
// that callers can add their own entries.
class HARLORIBBON_EXPORT RibbonQuickAccessBar : public QToolBar
{
    Q_OBJECT
public:
    explicit RibbonQuickAccessBar(QWidget* parent = nullptr);

    // Takes the action off the bar and out of the customise menu.
    void deleteAction(QAction* action);
    void setActionVisible(QAction* action, bool visible);
    bool isActionVisible(QAction* action) const;
    QToolButton* customizeButton() const { return m_customizeButton; }
    QMenu* customizeMenu() const { return m_customizeMenu; }
    QSize sizeHint() const override;

signals:
    void showCustomizeMenu(QMenu* menu);

protected:
    void actionEvent(QActionEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillCustomizeMenu();

    QToolButton* m_customizeButton = nullptr;
    QMenu* m_customizeMenu = nullptr;
    QList<QPointer<QAction>> m_known;
    QList<QPointer<QAction>> m_hidden;
};

} // namespace HarloRibbon
