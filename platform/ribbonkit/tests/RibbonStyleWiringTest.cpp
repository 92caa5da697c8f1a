/*
 * Checks that painting and tooltips of the ribbon widgets go through the style's hooks and its
 * paint manager. The recording classes write calls into a shared log with name, option type and
 * widget class, and the tests search that log after rendering or sending an event. A shared
 * switch, claiming, decides whether the paint manager reports an element as drawn, which lets a
 * test compare images with and without the kit's own drawing. Log and switch outlive a single
 * test, so SetUp resets them, and the tooltip test sets its answer before each event.
 */
#include "RecordingStyle.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "RibbonDefaultGroupButton.h"
#include "RibbonGroup.h"
#include "RibbonGroupOption.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStatusBar.h"
#include "RibbonTestSupport.h"
#include "RibbonTitleButton.h"
#include "StyleOptionRibbonTitleBar.h"
#include "StyleOptionRibbonToolButton.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPointer>
#include <QSizeGrip>
#include <QStyleOptionHeader>
#include <QStyleOptionMenuItem>
#include <QStyleOptionTab>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace HarloRibbon;

namespace {

constexpr int kKitButton = StyleElement::SO_RibbonToolButton;
constexpr int kKitTitleBar = StyleElement::SO_RibbonTitleBar;

bool called(const QString& name, int type, const char* widgetClass)
{
    // A negative type and a null class match anything, so "drawTitleBar" with -1 and null asks
    // whether that call came at all. The search stops at the first hit and says nothing of how
    // often it came.
    for (const PaintCall& c : RecordingPaintManager::log()) {
        if (c.name == name && (type < 0 || c.optionType == type) &&
            (!widgetClass || c.widgetClass == QLatin1String(widgetClass)))
            return true;
    }
    return false;
}

QString dump()
{
    QString text;
    for (const PaintCall& c : RecordingPaintManager::log())
        text += QStringLiteral("%1 type %2 on %3\n").arg(c.name).arg(c.optionType, 0, 16).arg(c.widgetClass);
    return text;
}

// A ribbon window with every kind of kit widget on it.
class RibbonStyleWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Fusion style set before the application existed has no owner: it goes here.
        QPointer<QStyle> old = QApplication::style();
        // Must be installed before the window is built, so that creation and first paint already
        // meet the recording hooks.
        QApplication::setStyle(new RecordingStyle);
        delete old.data();
        // Both live in the paint manager class and not in the fixture, so a test that left them
        // changed would affect the next one.
        RecordingPaintManager::claiming() = false;
        RecordingPaintManager::log().clear();
        window = std::make_unique<RibbonMainWindow>();
        window->setWindowTitle(QStringLiteral("plan.dxf - Contrava"));
        bar = window->ribbonBar();
        bar->quickAccessBar()->addAction(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton),
                                         QStringLiteral("Save"));
        RibbonPage* page = bar->addPage(QStringLiteral("Home"));
        bar->addPage(QStringLiteral("View"));
        group = page->addGroup(QStringLiteral("Clipboard"));
        // The menu gives the Paste button its arrow, which the table of expected calls looks for
        // on a RibbonButton.
        auto* menu = new QMenu(group);
        menu->addAction(QStringLiteral("Paste Special"));
        group->addAction(QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton),
                         QStringLiteral("Paste"), Qt::ToolButtonTextUnderIcon, menu);
        group->addAction(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton),
                         QStringLiteral("Copy"), Qt::ToolButtonTextBesideIcon);
        group->setOptionButtonVisible(true);
        // Seven groups with long captions do not fit into a window 700 pixels wide, so some fold
        // into a RibbonDefaultGroupButton; the drawReducedGroup entry depends on that. Widening
        // the window or dropping groups can make that check fail.
        for (int i = 0; i < 6; ++i) {
            RibbonGroup* more = page->addGroup(QStringLiteral("Group %1").arg(i));
            more->addAction(QApplication::style()->standardIcon(QStyle::SP_DirIcon),
                            QStringLiteral("Long Command %1").arg(i), Qt::ToolButtonTextUnderIcon);
            more->addAction(QApplication::style()->standardIcon(QStyle::SP_FileIcon),
                            QStringLiteral("Another"), Qt::ToolButtonTextBesideIcon);
        }
        auto* status = new RibbonStatusBar;
        status->showMessage(QStringLiteral("Ready"));
        status->addAction(QStringLiteral("100%"));
        window->setStatusBar(status);
        window->resize(700, 320);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        useFusion();
    }
    QImage render(QWidget* widget)
    {
        // render paints the widget and its children at once, so the log is complete when this
        // returns.
        QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget->render(&image);
        return image;
    }

    std::unique_ptr<RibbonMainWindow> window;
    RibbonBar* bar = nullptr;
    RibbonGroup* group = nullptr;
};

} // namespace

TEST_F(RibbonStyleWiringTest, EveryKitWidgetPaintsThroughTheStyleAndItsPaintManager)
{
    ASSERT_NE(qobject_cast<RibbonStyle*>(bar->style()), nullptr);
    render(window.get());
    // One call that must be in the log: its name, the option type or -1 for any, and the class of
    // the widget it was made for.
    struct Expect
    {
        const char* name;
        int type;
        const char* widget;
    };
    // The first two rows follow one element through both stages, the style's hook and the paint
    // manager. Call names can repeat with another widget: drawPanelButtonTool is expected from
    // group buttons and from title buttons.
    const Expect expected[] = {
        {"style.drawRibbonBar", QStyleOption::SO_Default, "HarloRibbon::RibbonBar"},
        {"drawRibbonBar", QStyleOption::SO_Default, "HarloRibbon::RibbonBar"},
        {"drawTitleBar", kKitTitleBar, "HarloRibbon::RibbonBar"},
        {"drawTabShape", QStyleOption::SO_Tab, "HarloRibbon::RibbonBar"},
        {"drawTabShapeLabel", QStyleOption::SO_Header, "HarloRibbon::RibbonBar"},
        {"drawRibbonGroups", QStyleOption::SO_Default, "HarloRibbon::RibbonPage"},
        {"drawGroup", QStyleOption::SO_Default, "HarloRibbon::RibbonGroup"},
        {"drawItemText", -1, "HarloRibbon::RibbonGroup"},
        {"drawReducedGroup", kKitButton, "HarloRibbon::RibbonDefaultGroupButton"},
        {"drawToolButton", kKitButton, "HarloRibbon::RibbonButton"},
        {"drawPanelButtonTool", kKitButton, "HarloRibbon::RibbonButton"},
        {"drawToolButtonLabel", kKitButton, "HarloRibbon::RibbonButton"},
        {"drawIndicatorArrow", -1, "HarloRibbon::RibbonButton"},
        {"drawOptionButton", kKitButton, "HarloRibbon::RibbonGroupOption"},
        {"drawQuickAccessButton", kKitButton, "HarloRibbon::RibbonQuickAccessButton"},
        {"drawToolBar", QStyleOption::SO_ToolBar, "HarloRibbon::RibbonQuickAccessBar"},
        {"drawPanelButtonTool", kKitButton, "HarloRibbon::RibbonTitleButton"},
        {"drawPanelStatusBar", -1, "HarloRibbon::RibbonStatusBar"},
        {"drawSizeGrip", QStyleOption::SO_SizeGrip, "QSizeGrip"},
    };
    for (const Expect& e : expected)
        EXPECT_TRUE(called(QLatin1String(e.name), e.type, e.widget))
            << e.name << " on " << e.widget << " never came; calls were:\n"
            << dump().toStdString();

    // Menus: panel, frame, items and separators.
    RecordingPaintManager::log().clear();
    // The menu is rendered without being popped up, so it gets its size by hand from sizeHint. The
    // separator leads to the drawMenuSeparator row below, the submenu to the drawIndicatorArrow
    // row.
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    menu.addSeparator();
    QAction* check = menu.addAction(QStringLiteral("Snap"));
    check->setCheckable(true);
    check->setChecked(true);
    menu.addMenu(QStringLiteral("More"))->addAction(QStringLiteral("Inner"));
    menu.resize(menu.sizeHint());
    render(&menu);
    const Expect menus[] = {
        {"drawPanelMenu", -1, "QMenu"},
        {"drawFrameMenu", -1, "QMenu"},
        {"drawMenuItem", QStyleOption::SO_MenuItem, "QMenu"},
        {"drawMenuSeparator", QStyleOption::SO_MenuItem, "QMenu"},
        {"drawIndicatorArrow", -1, "QMenu"},
    };
    for (const Expect& e : menus)
        EXPECT_TRUE(called(QLatin1String(e.name), e.type, e.widget)) << e.name << " never came; calls were:\n"
                                                                     << dump().toStdString();
}

TEST_F(RibbonStyleWiringTest, ToolTipRequestsGoToTheStyleFirst)
{
    RibbonButton* button = nullptr;
    // button is assigned in each turn, so it is null after the loop unless the break was taken;
    // the check below relies on that.
    for (QWidget* w : group->findChildren<QWidget*>()) {
        if ((button = qobject_cast<RibbonButton*>(w)))
            break;
    }
    ASSERT_NE(button, nullptr);
    button->setToolTip(QStringLiteral("Paste from the clipboard"));
    // Four different classes of widget, each expected to ask the style before showing anything
    // itself.
    QWidget* targets[] = {button, bar, group, bar->quickAccessBar()->customizeButton()};
    // Claimed first: a plain tip shown later would stay visible a while after hiding.
    for (bool answer : {true, false}) {
        for (QWidget* target : targets) {
            // Hiding the tip and emptying the log make the outcome belong to this target and this
            // answer alone.
            QToolTip::hideText();
            RecordingPaintManager::log().clear();
            RecordingStyle::toolTipAnswer() = answer;
            // The first point is in the target's coordinates, the second is the same spot on the
            // screen. sendEvent delivers before it returns, so an event on the stack is enough and
            // the log can be read directly.
            QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(target, &event);
            EXPECT_TRUE(called(QStringLiteral("showToolTip"), -1, target->metaObject()->className()))
                << target->metaObject()->className();
            // Nothing is claimed about the plain tip for a declined request here, because that
            // depends on whether the target has a tip of its own; this test gives one to the
            // button alone.
            if (answer) {
                EXPECT_FALSE(QToolTip::isVisible()) << "the style dealt with it: no plain tip";
            }
        }
    }
    // Declined, a widget with a tip of its own shows it as a plain tooltip.
    QToolTip::hideText();
    RecordingStyle::toolTipAnswer() = false;
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &event);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Paste from the clipboard"));
    QToolTip::hideText();
}

namespace {

// One element drawn straight through the style, into a transparent image.
struct ElementCase
{
    const char* name;
    std::function<void(QStyle*, QPainter*, QWidget*)> draw;
};

QImage drawElement(const ElementCase& c, QWidget* context)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    c.draw(QApplication::style(), &painter, context);
    return image;
}

bool blank(const QImage& image)
{
    // Any pixel with some alpha counts as drawn, whatever its colour, even black. This works
    // because the images start out fully transparent.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

template <typename Option> Option optionFor(QWidget* widget, QStyle::State extra = {})
{
    Option option;
    // initFrom fills rect and state from the widget, so it has to come first; the rect is then set
    // to the 60 by 40 image. Enabled is added by hand, so the element is drawn as enabled whatever
    // the widget's own state.
    option.initFrom(widget);
    option.rect = QRect(0, 0, 60, 40);
    option.state |= QStyle::State_Enabled | extra;
    return option;
}

} // namespace

TEST_F(RibbonStyleWiringTest, AnsweringTrueSuppressesTheKitsDrawing)
{
    RibbonButton* button = group->findChild<RibbonButton*>();
    ASSERT_NE(button, nullptr);
    RibbonPage* page = bar->getPage(0);
    QMenu menu;
    // Builds a drawing function for one primitive. The tool-button option carries text, icon and
    // icon size, so a single option type serves the panels, the arrow and the bars alike.
    auto primitive = [](QStyle::PrimitiveElement pe, QStyle::State extra = {}) {
        // Kept as a number: the kit's element numbers lie outside Qt's enumeration.
        const quint32 element = quint32(pe);
        // Captured by value, because the function runs from the table after primitive has
        // returned.
        return [element, extra](QStyle* style, QPainter* painter, QWidget* widget) {
            QStyleOptionToolButton plain = optionFor<QStyleOptionToolButton>(widget, extra);
            StyleOptionRibbonToolButton option(plain);
            option.text = QStringLiteral("Layers");
            option.icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
            option.iconSize = QSize(16, 16);
            style->drawPrimitive(QStyle::PrimitiveElement(element), &option, painter, widget);
        };
    };
    QWidget* buttonContext = button;
    const ElementCase cases[] = {
        {"panel of a hovered ribbon button", primitive(QStyle::PE_PanelButtonTool, QStyle::State_MouseOver)},
        {"group area", primitive(StyleElement::PE_RibbonGroups)},
        {"group", primitive(StyleElement::PE_RibbonGroup)},
        {"reduced group", primitive(StyleElement::PE_RibbonReducedGroup)},
        {"option button", primitive(StyleElement::PE_GroupOptionButton)},
        {"customise button", primitive(StyleElement::PE_RibbonQuickAccessButton)},
        {"arrow", primitive(QStyle::PE_IndicatorArrowDown)},
        {"menu panel", primitive(QStyle::PE_PanelMenu)},
        {"menu frame", primitive(QStyle::PE_FrameMenu)},
        {"status bar", primitive(QStyle::PE_PanelStatusBar)},
        {"tool bar", primitive(QStyle::PE_PanelToolBar)},
        {"menu check mark", primitive(QStyle::PE_IndicatorMenuCheckMark)},
        {"dock resize handle", primitive(QStyle::PE_IndicatorDockWidgetResizeHandle)},
        {"ribbon bar",
         [](QStyle* style, QPainter* painter, QWidget* widget) {
             const QStyleOption option = optionFor<QStyleOption>(widget);
             style->drawControl(StyleElement::CE_RibbonBar, &option, painter, widget);
         }},
        {"selected tab",
         [](QStyle* style, QPainter* painter, QWidget* widget) {
             const QStyleOptionTab option = optionFor<QStyleOptionTab>(widget, QStyle::State_Selected);
             style->drawControl(StyleElement::CE_RibbonTab, &option, painter, widget);
         }},
        {"tab label",
         [](QStyle* style, QPainter* painter, QWidget* widget) {
             QStyleOptionHeader option = optionFor<QStyleOptionHeader>(widget);
             option.text = QStringLiteral("Home");
             option.textAlignment = Qt::AlignCenter;
             style->drawControl(StyleElement::CE_RibbonTabLabel, &option, painter, widget);
         }},
        {"size grip",
         [](QStyle* style, QPainter* painter, QWidget* widget) {
             const QStyleOptionSizeGrip option = optionFor<QStyleOptionSizeGrip>(widget);
             style->drawControl(QStyle::CE_SizeGrip, &option, painter, widget);
         }},
        {"menu separator",
         [](QStyle* style, QPainter* painter, QWidget* widget) {
             QStyleOptionMenuItem option = optionFor<QStyleOptionMenuItem>(widget);
             option.menuItemType = QStyleOptionMenuItem::Separator;
             style->drawControl(QStyle::CE_MenuItem, &option, painter, widget);
         }},
    };
    // Parallel to cases: entry i is the widget handed to case i, for example page at 1 for the
    // group area and bar at 13 for the ribbon bar. A new case needs its context at the same place.
    QWidget* contexts[] = {buttonContext,
                           page,
                           group,
                           buttonContext,
                           buttonContext,
                           buttonContext,
                           buttonContext,
                           &menu,
                           &menu,
                           window->statusBar(),
                           bar->quickAccessBar(),
                           &menu,
                           window.get(),
                           bar,
                           bar,
                           bar,
                           window.get(),
                           &menu};
    // Catches a missing entry at compile time, but not two entries in the wrong order.
    static_assert(sizeof(contexts) / sizeof(contexts[0]) == sizeof(cases) / sizeof(cases[0]));
    // The quick access bar shows the title row through: use a plain tool bar context for it.
    contexts[10] = window->statusBar();
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // The declined run comes first to prove that the element draws something in this context;
        // without it a blank image after claiming would prove nothing.
        RecordingPaintManager::claiming() = false;
        const QImage declined = drawElement(cases[i], contexts[i]);
        EXPECT_FALSE(blank(declined)) << cases[i].name << ": declined, the kit draws it";
        RecordingPaintManager::claiming() = true;
        const QImage claimed = drawElement(cases[i], contexts[i]);
        EXPECT_TRUE(blank(claimed)) << cases[i].name << ": claimed, nothing else draws";
    }
    RecordingPaintManager::claiming() = false;
}

TEST_F(RibbonStyleWiringTest, OptionsOfAnotherTypeOrVersionGoToTheBase)
{
    QStyle* style = QApplication::style();
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    // Qt's own title-bar option (version 1) is an ordinary title bar: the base draws it.
    QStyleOptionTitleBar plain;
    plain.initFrom(window.get());
    plain.rect = image.rect();
    plain.text = QStringLiteral("Sub-window");
    plain.subControls = QStyle::SC_TitleBarLabel;
    image.fill(Qt::transparent);
    // Emptied ahead of the plain option, because the first check needs a log free of title-bar
    // calls from the window's own painting.
    RecordingPaintManager::log().clear();
    {
        // The scope ends the painter before the image is read and before the next painter opens on
        // the same image.
        QPainter painter(&image);
        style->drawComplexControl(QStyle::CC_TitleBar, &plain, &painter, nullptr);
    }
    EXPECT_FALSE(called(QStringLiteral("drawTitleBar"), -1, nullptr));
    EXPECT_FALSE(blank(image));
    // The kit's own (version 2) carries the title-text rectangle and reaches drawTitleBar.
    StyleOptionRibbonTitleBar kit;
    kit.initFrom(bar);
    kit.rect = image.rect();
    // The image is 200 wide, so the title text gets 180 and a margin of 10 at either end.
    kit.rcTitleText = QRect(10, 0, 180, 30);
    kit.text = QStringLiteral("plan.dxf");
    {
        QPainter painter(&image);
        style->drawComplexControl(QStyle::CC_TitleBar, &kit, &painter, bar);
    }
    EXPECT_TRUE(called(QStringLiteral("drawTitleBar"), kKitTitleBar, "HarloRibbon::RibbonBar"));

    // A menu-item element with an option of another type, and a tool-button label outside the
    // ribbon: the style's hooks decline, nothing reaches the paint manager.
    RecordingPaintManager::log().clear();
    // A bare QStyleOption says nothing of a menu item, so the item drawing has to recognise the
    // type and decline.
    QStyleOption other;
    other.rect = image.rect();
    // Has no parent, so no ribbon stands above it.
    QWidget outside;
    QStyleOptionToolButton label;
    label.initFrom(&outside);
    label.text = QStringLiteral("Plain");
    label.toolButtonStyle = Qt::ToolButtonTextOnly;
    label.rect = image.rect();
    {
        QPainter painter(&image);
        style->drawControl(QStyle::CE_MenuItem, &other, &painter, nullptr);
        style->drawControl(QStyle::CE_ToolButtonLabel, &label, &painter, &outside);
    }
    const auto* ribbon = static_cast<RibbonStyle*>(style);
    QPainter painter(&image);
    // The RibbonStyle qualifier calls that class's version even though the object is a
    // RecordingStyle, so the answer comes from the ribbon style itself. False means not drawn, and
    // leaves the element to the base style.
    EXPECT_FALSE(ribbon->RibbonStyle::drawMenuItem(&other, &painter, nullptr));
    EXPECT_FALSE(ribbon->RibbonStyle::drawToolButtonLabel(&label, &painter, &outside));
    EXPECT_FALSE(ribbon->RibbonStyle::drawToolButton(&other, &painter, nullptr));
    EXPECT_FALSE(called(QStringLiteral("drawMenuSeparator"), -1, nullptr));
}
