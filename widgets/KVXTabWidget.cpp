/*
 * Styles a tab widget and routes the bar's close requests to an overridable slot. The constructor
 * connects that slot once, with the close buttons off, so setTabIsClosable only has to switch the
 * buttons.
 */
#include "KVXTabWidget.h"

#include "KVXUIResource.h"

#include <QTabBar>

KVXTabWidget::KVXTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabWidgetStyle();
    tabBar()->setTabsClosable(false);
    connect(tabBar(), &QTabBar::tabCloseRequested, this, &KVXTabWidget::onTabClosed);
}

void KVXTabWidget::onTabClosed(int index)
{
    // The page is not deleted here; whoever created it must still dispose of it or add it again.
    removeTab(index);
}

void KVXTabWidget::setTabIsClosable(bool closable)
{
    tabBar()->setTabsClosable(closable);
}

// Call it after setTabIsClosable(true), because the bar has no close buttons before that.
// Switching closable off and on builds new buttons at full size.
void KVXTabWidget::setTabClosebuttonShowType(int index, KVXCloseButtonSowType type)
{
    if (type != HideCloseButton)
        return;
    // Shrinking the button to nothing leaves it in place but gives the user nothing to click.
    if (QWidget* button = tabBar()->tabButton(index, QTabBar::RightSide))
        button->setFixedSize(0, 0);
}

void KVXTabWidget::setTabWidgetStyle()
{
    setTabPosition(QTabWidget::South);
    const QString closeImage = KVXUIResource::getAppAbsPath() + QStringLiteral("/images/TabBar-close.png");
    const QString sheet = QStringLiteral(
        "QTabBar::tab:selected{margin-left: 0; margin-right: 0; margin-bottom: 3; color: #0e78c0; "
        "font-weight:bold; background:rgb(247,247,247); border-bottom: 1px solid #a9a9a9; border-left: 1px "
        "solid "
        "#a9a9a9; border-right: 1px solid #a9a9a9}"
        "QTabBar::tab:!selected{color: #000000; margin-left: 0; margin-right: 0; margin-bottom: 3; "
        "background:#ccc9c9}"
        "QTabBar::tab{font-size:12px; font-family: Arial; background:rgb(247,247,247); color:transparent; "
        "min-height:20; min-width:64; border-bottom-left-radius:6px; border-bottom-right-radius:6px; "
        "Padding-left:24px; Padding-right:24px; width:170}"
        "QTabBar{background-color: #ccc9c9; border-bottom: 1px solid #a9a9a9; border-top: 0px solid #a9a9a9; "
        "border-right: 1px solid #a9a9a9}"
        "QTabBar::close-button{image: url(%1); margin-bottom: 3}");
    setStyleSheet(sheet.arg(closeImage));
}
