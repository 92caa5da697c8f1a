// The main form under the product's ribbon style: the style is installed, its system popup is the product's,
// and the kit widgets it watches go back to their places after a move (quick access bar, system button, a
// group's option button, a sub-menu of a system popup page).
#include "HWMRibbonPageSystemPopup.h"
#include "HWMRibbonStyle.h"
#include "HWMRibbonSystemPopupBar.h"
#include "HWMSysPopupRibbonButton.h"
#include "VNLGroup.h"
#include "VNLMainForm.h"
#include "VNLRibbonBar.h"

#include "RibbonGroup.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonSystemButton.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(MainFormStyle, RibbonWidgetsGoBackToTheirPlacesAfterAMove)
{
    VNLMainForm form;
    ASSERT_NE(qobject_cast<HWMRibbonStyle*>(QApplication::style()), nullptr);
    EXPECT_TRUE(qApp->property("VNLHWMRibbonStyle").toBool());
    QAction* system = form.createSystemButton("File", "Contrava");
    ASSERT_NE(system, nullptr);
    auto* popupBar = qobject_cast<HWMRibbonSystemPopupBar*>(system->menu());
    ASSERT_NE(popupBar, nullptr);
    ASSERT_EQ(popupBar->buttons().size(), 1);
    EXPECT_FALSE(popupBar->buttons().first()->defaultAction()->isEnabled()) << "the title button";

    HarloRibbon::RibbonGroup* group = form.ribbonBar()->addPage("Home")->addGroup("Draw");
    group->addAction(QIcon(), "Line", Qt::ToolButtonTextUnderIcon);
    group->setOptionButtonVisible(true);
    form.resize(1000, 500);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    HarloRibbon::RibbonQuickAccessBar* quick = form.ribbonBar()->quickAccessBar();
    quick->move(200, 9);
    EXPECT_EQ(quick->pos(), QPoint(50, 0));
    EXPECT_EQ(quick->width(), quick->sizeHint().width() + 19);

    QWidget* systemButton = form.ribbonBar()->getSystemButton();
    ASSERT_NE(systemButton, nullptr);
    systemButton->move(30, 20);
    EXPECT_EQ(systemButton->geometry(), QRect(0, 0, 50, 44));

    QToolButton* option = VNLGroup::findOptionButton(group);
    ASSERT_NE(option, nullptr);
    option->move(40, 2);
    EXPECT_EQ(option->geometry(), QRect(1, group->rect().bottom() - 18, 18, 18));

    QAction* saveAs = popupBar->addAction("Save As");
    QMenu* page = popupBar->addPopupPage("Save a copy", saveAs, false);
    ASSERT_TRUE(qobject_cast<HWMRibbonPageSystemPopup*>(page));
    page->setGeometry(300, 100, 338, 300);
    QMenu sub(page);
    sub.addAction("DXF drawing");
    sub.show();
    sub.move(20, 140);
    EXPECT_EQ(sub.pos(), QPoint(page->geometry().right(), 140));
    sub.hide();
}
