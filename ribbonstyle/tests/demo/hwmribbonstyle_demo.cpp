// Builds a ribbon window under HWMRibbonStyle and writes a screenshot sheet of it: the title row, a page
// with large and small buttons, a button menu open, the system popup with a command page and recent
// files, a rich tooltip with its details, the status bar; then the same after switching to a theme of
// distinct colours written into a temporary program folder. A narrow window shows a reduced group and
// its popup, and a catalogue shows the paint manager's reduced groups, split buttons in their states
// and the groups' corner buttons.
//   hwmribbonstyle_demo --out <folder> [--check]

#include "HWMRibbonStyle.h"
#include "HWMRibbonToolTip.h"

#include <RibbonBar.h>
#include <RibbonDefaultGroupButton.h>
#include <RibbonGroup.h>
#include <RibbonMainWindow.h>
#include <RibbonPage.h>
#include <RibbonPageSystemPopup.h>
#include <RibbonPageSystemRecentFileList.h>
#include <RibbonQuickAccessBar.h>
#include <RibbonStatusBar.h>
#include <RibbonStyleElements.h>
#include <RibbonSystemButton.h>
#include <RibbonSystemPopupBar.h>
#include <ShotSheet.h>
#include <StyleOptionRibbonToolButton.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QToolTip>

using namespace HarloRibbon;

namespace {

// Runs the event loop for at least the given time, so that layouts, timers and repaints are done
// before a grab. The time is checked after the pass, so even settle(0) handles events once.
void settle(int ms = 80)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < ms);
}

// Asks the style in force at the time of the call, so it needs the application object and follows
// a later setStyle().
QIcon icon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

// Pictures of the program folder: the theme's logos and the recent-file remove pictures.
void writePictures(const QString& programDir)
{
    // Creates missing parent folders as well and succeeds when the folder exists.
    QDir().mkpath(programDir + QStringLiteral("/res"));
    const auto logo = [&](const char* name, const QColor& color) {
        QImage image(50, 44, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        // The 38 by 34 box leaves 6 pixels at each side and 5 above and below in the 50 by 44
        // picture; the letter is centred in the same rectangle.
        painter.drawRoundedRect(QRectF(6, 5, 38, 34), 6, 6);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(6, 5, 38, 34), Qt::AlignCenter, QStringLiteral("C"));
        // The painter has to let go of the image before it is saved.
        painter.end();
        image.save(programDir + QStringLiteral("/res/") + QLatin1String(name));
    };
    // One shade per button state, so the screenshots show which state was painted.
    logo("logoDefault.png", QColor(0x2C, 0x80, 0xE2));
    logo("logoHover.png", QColor(0x50, 0x96, 0xE6));
    logo("logoPressed.png", QColor(0x1A, 0x5C, 0xA8));
    const auto cross = [&](const char* name, const QColor& color) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QPen(color, 2));
        painter.drawLine(4, 4, 11, 11);
        painter.drawLine(11, 4, 4, 11);
        painter.end();
        image.save(programDir + QStringLiteral("/res/") + QLatin1String(name));
    };
    cross("deleteDefault.png", QColor(0x8C, 0x8C, 0x8C));
    cross("deleteHover.png", QColor(0xE0, 0x30, 0x30));
}

// The system popup as the framework marks it for the style: the bar, a command page and recent files.
void addSystemPopup(RibbonBar* bar)
{
    // The menu is attached to this action only at the end, once the popup is filled.
    QAction* file = bar->addSystemButton(QStringLiteral("File"));
    auto* popup = new RibbonSystemPopupBar(bar);
    // setProperty() takes any name and creates a dynamic property for an unknown one, so a
    // misspelt marker raises no error and the popup is just not recognised.
    popup->setProperty("HWMRibbonSystemPopupBar", true);
    // This name and "savePage" below are how shootSystemPopup finds the two menus again; change
    // them together.
    popup->setObjectName(QStringLiteral("systemPopup"));
    popup->addAction(icon(QStyle::SP_FileIcon), QStringLiteral("New"));
    // Qt menus show the part after the tab as the shortcut column; no real shortcut is registered
    // by it.
    popup->addAction(icon(QStyle::SP_DialogOpenButton), QStringLiteral("Open...\tCtrl+O"));
    auto* saveAs = new QAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Save As"), popup);
    // The page hangs on the saveAs action, which shootSystemPopup later gets back through
    // menuAction() to highlight the entry.
    QMenu* page = popup->addPopupPage(QStringLiteral("Save As"), saveAs);
    page->setProperty("HWMRibbonPageSystemPopup", true);
    page->setObjectName(QStringLiteral("savePage"));
    page->addAction(QStringLiteral("PopupLable_Save a copy of the drawing"));
    page->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("DXF Drawing"));
    page->addAction(icon(QStyle::SP_FileIcon), QStringLiteral("PDF Document"));
    // A separator is an action too, so it can carry a text that tells it from a plain one.
    page->addSeparator()->setText(QStringLiteral("HWMRibbonPageSystemPopupSeparator"));
    page->addAction(icon(QStyle::SP_DirIcon), QStringLiteral("Other Formats..."));
    popup->addSeparator();
    popup->addAction(icon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    // The page comes back as a wider type; the cast gives access to updateRecentFileActions().
    auto* recent = static_cast<RibbonPageSystemRecentFileList*>(
        popup->addRecentFilePage(QStringLiteral("Recent Documents")));
    recent->setProperty("HWMRibbonPageSystemRecentFileList", true);
    recent->updateRecentFileActions({QStringLiteral("/drawings/ground-floor-rev-c.dxf"),
                                     QStringLiteral("/drawings/ground-floor-rev-b.dxf"),
                                     QStringLiteral("/drawings/site-plan.pdf")});
    popup->addBarButton(QStringLiteral("Options"));
    popup->addBarButton(QStringLiteral("Exit"));
    // QAction::setMenu() does not take ownership; the popup belongs to the bar, its parent.
    file->setMenu(popup);
}

// The caller owns the window and has to delete it. The menu handed out through pasteMenu is a
// child of the clipboard group, so it is valid only as long as the window lives.
RibbonMainWindow* buildWindow(QMenu*& pasteMenu)
{
    auto* window = new RibbonMainWindow;
    window->setWindowTitle(QStringLiteral("ground-floor-rev-c.dxf - Contrava"));
    RibbonBar* bar = window->ribbonBar();
    bar->quickAccessBar()->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"));
    bar->quickAccessBar()->addAction(icon(QStyle::SP_ArrowBack), QStringLiteral("Undo"));
    RibbonPage* home = bar->addPage(QStringLiteral("Home"));
    bar->addPage(QStringLiteral("Compare"));
    bar->addPage(QStringLiteral("View"));
    RibbonGroup* clipboard = home->addGroup(QStringLiteral("Clipboard"));
    // The entries cover the looks a menu item can have here: icon, shortcut, default, checked,
    // disabled and submenu.
    pasteMenu = new QMenu(clipboard);
    pasteMenu->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Paste"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    pasteMenu->setDefaultAction(pasteMenu->addAction(QStringLiteral("Paste as Block")));
    QAction* keep = pasteMenu->addAction(QStringLiteral("Keep Layers"));
    keep->setCheckable(true);
    keep->setChecked(true);
    pasteMenu->addAction(QStringLiteral("Paste to Original Place"))->setEnabled(false);
    pasteMenu->addSeparator();
    QMenu* special = pasteMenu->addMenu(QStringLiteral("Paste Special"));
    special->addAction(QStringLiteral("As Picture"));
    special->addAction(QStringLiteral("As Text"));
    // The text under the icon makes a large button, the text beside it a small one. The caption
    // "Paste" is also what shoot() searches for.
    clipboard->addAction(icon(QStyle::SP_DialogSaveButton), QStringLiteral("Paste"),
                         Qt::ToolButtonTextUnderIcon, pasteMenu);
    clipboard->addAction(icon(QStyle::SP_DialogDiscardButton), QStringLiteral("Cut"),
                         Qt::ToolButtonTextBesideIcon);
    clipboard->addAction(icon(QStyle::SP_FileDialogContentsView), QStringLiteral("Copy"),
                         Qt::ToolButtonTextBesideIcon);
    RibbonGroup* drawing = home->addGroup(QStringLiteral("Drawing"));
    drawing->addAction(icon(QStyle::SP_DialogOpenButton), QStringLiteral("Open Drawing"),
                       Qt::ToolButtonTextUnderIcon);
    drawing->addAction(icon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Compare Versions"),
                       Qt::ToolButtonTextUnderIcon);
    drawing->addAction(icon(QStyle::SP_BrowserReload), QStringLiteral("Reload"),
                       Qt::ToolButtonTextBesideIcon);
    drawing->addAction(icon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"),
                       Qt::ToolButtonTextBesideIcon);

    addSystemPopup(bar);

    auto* area = new QLabel(QStringLiteral("Drawing area"));
    area->setAlignment(Qt::AlignCenter);
    // The window takes over the label here and the status bar below.
    window->setCentralWidget(area);
    auto* status = new RibbonStatusBar;
    status->showMessage(QStringLiteral("Ready"));
    status->addAction(QStringLiteral("100%"));
    window->setStatusBar(status);
    return window;
}

// The label class of QToolTip is private to Qt, so it can be recognised only by its class name.
// Returns null when no such tip is visible.
QWidget* shownTip()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

// The style's own tooltip over the Paste button, once its details have come in.
void shootRichTip(ContravaTest::ShotSheet& sheet, RibbonMainWindow* window, QToolButton* paste,
                  const QString& label)
{
    // The tooltip calls belong to HWMRibbonStyle, so under another application style this shot is
    // left out.
    auto* style = qobject_cast<HWMRibbonStyle*>(QApplication::style());
    if (!style)
        return;
    // The parts are header, body, footer and detail text; the tip is asked for at the button's
    // lower left corner.
    style->showToolTip(paste->mapToGlobal(QPoint(0, paste->height())), QString(),
                       QStringLiteral("Paste (Ctrl+V)|Pastes the clipboard into the drawing, keeping the "
                                      "layers of the copied entities.|Press F1 for more help|Paste as Block "
                                      "keeps the pasted entities together as one block."),
                       QIcon(), paste);
    HWMRibbonToolTip* tip = HWMRibbonToolTip::instance();
    if (!tip)
        return;
    // The shorter time counts only from the next start of the countdown, which the reuse with the
    // same text brings about. Its 50 ms lie well within the 200 ms waited below, so the details
    // are in the picture.
    tip->setShowDetailTime(50);
    tip->reuseTip(QString(), tip->text());
    settle(200);
    sheet.add(label + QStringLiteral(", a rich tooltip with details"),
              ContravaTest::ShotSheet::grab(window, {tip}));
    // Closed before the next shot, so that it does not cover later popups.
    tip->closeToolTip();
    settle();
}

void shootSystemPopup(ContravaTest::ShotSheet& sheet, RibbonMainWindow* window, const QString& label)
{
    RibbonBar* bar = window->ribbonBar();
    RibbonSystemButton* button = bar->getSystemButton();
    auto* popup = bar->findChild<QMenu*>(QStringLiteral("systemPopup"));
    auto* page = bar->findChild<QMenu*>(QStringLiteral("savePage"));
    // Without one of the three parts there is nothing to open, and both popup shots are skipped.
    if (!button || !popup || !page)
        return;
    // popup() returns at once, whereas exec() would block here until the menu closes.
    popup->popup(button->mapToGlobal(QPoint(0, button->height())));
    settle();
    // Highlights an entry without moving the mouse, so the hover look is in the shot.
    for (QAction* action : popup->actions())
        if (action->text() == QLatin1String("New"))
            popup->setActiveAction(action);
    settle();
    sheet.add(label + QStringLiteral(", the system popup with recent files"),
              ContravaTest::ShotSheet::grab(window, {popup}));
    // The action that stands for the page in the popup; making it active lets the menu open the
    // page by itself.
    QAction* saveAs = page->menuAction();
    popup->setActiveAction(saveAs);
    settle();
    // Opens the page by hand if that has not happened by now, at the right end of its entry and
    // level with the popup's top.
    if (!page->isVisible())
        page->popup(popup->mapToGlobal(QPoint(popup->actionGeometry(saveAs).right(), 0)));
    for (QAction* action : page->actions())
        if (action->text() == QLatin1String("PDF Document"))
            page->setActiveAction(action);
    settle();
    sheet.add(label + QStringLiteral(", the system popup with its Save As page"),
              ContravaTest::ShotSheet::grab(window, {popup, page}));
    // The page goes first, as it was opened from the popup.
    page->hide();
    popup->hide();
    settle();
}

// Takes the shots of one theme at full width: the window, the Paste menu, both kinds of tooltip
// and the system popup. Everything opened is closed again before the next step, so the function
// can run once per theme on the same window.
void shoot(ContravaTest::ShotSheet& sheet, RibbonMainWindow* window, QMenu* menu, const QString& label)
{
    window->resize(1024, 400);
    settle();
    sheet.add(label + QStringLiteral(", 1024 px"), ContravaTest::ShotSheet::grab(window));
    // Hidden buttons with the same text are passed over. The loop runs on after a match, so the
    // last visible one counts.
    QToolButton* paste = nullptr;
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->text() == QLatin1String("Paste") && b->isVisible())
            paste = b;
    if (paste) {
        menu->popup(paste->mapToGlobal(QPoint(0, paste->height())));
        settle();
        sheet.add(label + QStringLiteral(", the Paste menu open"),
                  ContravaTest::ShotSheet::grab(window, {menu}));
        menu->hide();
        settle();
        // Qt hides its tooltip when a window is activated or the pointer leaves the widget.
        // Activation and cursor move are therefore settled before the tip is asked for.
        window->activateWindow();
        QCursor::setPos(paste->mapToGlobal(paste->rect().center()));
        settle();
        QToolTip::showText(paste->mapToGlobal(QPoint(10, paste->height() + 4)),
                           QStringLiteral("Paste (Ctrl+V)\nPastes the clipboard into the drawing."), paste);
        // A short wait, just enough to paint the tip before it is looked up.
        settle(30);
        QWidget* tip = shownTip();
        // The shot is taken even if no tip came up; it then shows the window alone.
        sheet.add(label + QStringLiteral(", a tooltip"),
                  ContravaTest::ShotSheet::grab(window, tip ? QList<QWidget*>{tip} : QList<QWidget*>{}));
        QToolTip::hideText();
        settle();
        shootRichTip(sheet, window, paste, label);
    }
    // Stands outside the condition, as it does not depend on the Paste button.
    shootSystemPopup(sheet, window, label);
}

// The narrow window reduces its groups to page buttons; the first one's popup is opened under it.
void shootReduced(ContravaTest::ShotSheet& sheet, RibbonMainWindow* window, const QString& label)
{
    // Narrow enough for the groups to give way to buttons; the longer wait leaves time for the new
    // layout.
    window->resize(300, 400);
    settle(150);
    sheet.add(label + QStringLiteral(", 300 px: groups reduced"), ContravaTest::ShotSheet::grab(window));
    const QList<RibbonDefaultGroupButton*> buttons = window->findChildren<RibbonDefaultGroupButton*>();
    for (RibbonDefaultGroupButton* button : buttons) {
        // Only the first visible button is pressed, since the loop ends with break after its shot.
        if (!button->isVisible())
            continue;
        // Both the position in the button and the one on the screen are filled in, as handlers may
        // use either. The event lives on the stack, so it must go through sendEvent(); postEvent()
        // would take ownership of it.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(button->mapToGlobal(QPoint(5, 5))),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
        settle(150);
        // A group laid out in its page is a child widget, so a visible group among the top-level
        // windows is one opened as a popup.
        QList<QWidget*> popups;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("HarloRibbon::RibbonGroup"))
                popups.append(w);
        sheet.add(label + QStringLiteral(", a reduced group's popup open"),
                  ContravaTest::ShotSheet::grab(window, popups));
        for (QWidget* w : popups)
            w->hide();
        settle();
        break;
    }
    // Returns to the width that shoot() uses, so the groups are laid out in full again.
    window->resize(1024, 400);
    settle();
}

// Cells of hand-built options drawn by the style, each with its caption under it.
class Catalogue
{
public:
    // Begins a painter that stays active over all cells. It is declared after the image and so
    // destroyed before it, which keeps its paint device alive to the end.
    explicit Catalogue(QStyle* style) : m_style(style), m_image(1000, 560, QImage::Format_ARGB32)
    {
        m_image.fill(QColor(0xF3, 0xF3, 0xF3));
        m_painter.begin(&m_image);
        m_painter.setFont(QApplication::font());
    }
    // Ends painting before the image is handed out. Nothing can be drawn in the catalogue after
    // this call.
    QImage finish()
    {
        m_painter.end();
        return m_image;
    }
    void row(const QString& title)
    {
        // Moves down by the tallest cell of the row before, which is zero for the first row. That
        // row has its title at 0 and its cells at 20; cells 92 high make a row of 116, so the next
        // title starts at 136. The five rows of paintCatalogue end at 544 of the 560 pixels, so a
        // sixth needs a taller image.
        m_y += m_rowHeight;
        m_x = 10;
        m_rowHeight = 0;
        m_painter.setPen(Qt::black);
        QFont bold = QApplication::font();
        bold.setBold(true);
        m_painter.setFont(bold);
        m_painter.drawText(10, m_y + 14, title);
        m_painter.setFont(QApplication::font());
        m_y += 20;
    }
    // Places a cell of the size and returns its rectangle; the caption goes under it.
    QRect cell(const QSize& size, const QString& caption)
    {
        const QRect r(QPoint(m_x, m_y), size);
        m_painter.setPen(Qt::darkGray);
        // A slot is at least 84 wide, so small cells still have room for their caption. For a 14
        // pixel button the caption is 96 wide and the next cell begins 98 further on, leaving 2
        // pixels between captions. It is centred in the slot, not under the button.
        m_painter.drawText(QRect(r.left() - 6, r.bottom() + 2, qMax(size.width(), 84) + 12, 16),
                           Qt::AlignHCenter, caption);
        m_x += qMax(size.width(), 84) + 14;
        // The extra 24 hold the 16 pixel caption and some space around it.
        m_rowHeight = qMax(m_rowHeight, size.height() + 24);
        return r;
    }
    QPainter& painter() { return m_painter; }
    QStyle* style() const { return m_style; }

private:
    QStyle* m_style;
    QImage m_image;
    QPainter m_painter;
    int m_x = 10;
    int m_y = 0;
    int m_rowHeight = 0;
};

// Fills by hand what a widget would put into its option, so any state can be drawn without mouse
// or keyboard. An iconSide of 0 gives an empty icon size, as the corner buttons use.
StyleOptionRibbonToolButton buttonOption(const QRect& rect, QStyle::State state, QStyle::SubControls active,
                                         Qt::ToolButtonStyle kind, const QString& text, int iconSide)
{
    StyleOptionRibbonToolButton option;
    option.rect = rect;
    option.state = state;
    option.activeSubControls = active;
    option.toolButtonStyle = kind;
    option.text = text;
    option.iconSize = QSize(iconSide, iconSide);
    option.icon = icon(QStyle::SP_DialogSaveButton);
    option.font = QApplication::font();
    // Must follow the font, as the metrics are not updated when the font is set.
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = QApplication::palette();
    return option;
}

struct StateCase
{
    const char* caption;
    QStyle::State state;
    // Names the half that hover or press applies to; SC_None means neither.
    QStyle::SubControls active;
};

// Disabled is the absence of State_Enabled, hence State_None in the last row.
const StateCase kSplitStates[] = {
    {"rest", QStyle::State_Enabled, QStyle::SC_None},
    {"button hover", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_ToolButton},
    {"menu hover", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_ToolButtonMenu},
    {"button pressed", QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken,
     QStyle::SC_ToolButton},
    {"menu pressed", QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_ToolButtonMenu},
    {"checked", QStyle::State_Enabled | QStyle::State_On, QStyle::SC_None},
    {"checked, hover", QStyle::State_Enabled | QStyle::State_On | QStyle::State_MouseOver,
     QStyle::SC_ToolButton},
    {"disabled", QStyle::State_None, QStyle::SC_None},
};

void drawSplitRow(Catalogue& sheet, QWidget* host, const QSize& size, Qt::ToolButtonStyle kind, int iconSide)
{
    for (const StateCase& c : kSplitStates) {
        const QRect r = sheet.cell(size, QLatin1String(c.caption));
        // The option's rectangle starts at the origin, as in a real widget, and the painter is
        // moved to the cell instead. Saving and restoring around each cell keeps these moves from
        // adding up.
        StyleOptionRibbonToolButton option = buttonOption(QRect(QPoint(0, 0), size), c.state, c.active, kind,
                                                          QStringLiteral("Paste"), iconSide);
        // This feature makes the button a split one; the two subcontrols set next ask for both
        // halves to be drawn.
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        option.state |= QStyle::State_AutoRaise;
        sheet.painter().save();
        sheet.painter().translate(r.topLeft());
        // The host is never shown. It is passed so that the style can look at the widget and its
        // parents.
        sheet.style()->drawComplexControl(QStyle::CC_ToolButton, &option, &sheet.painter(), host);
        sheet.painter().restore();
    }
}

QImage paintCatalogue(QStyle* style)
{
    Catalogue sheet(style);
    // Hosts that carry the framework's markers, as the groups of a real ribbon do.
    QWidget ribbonHost;
    // Declared after its parent, so it is destroyed first. In the other order the parent would try
    // to delete a child that lives on the stack. The same holds for the pairs below.
    QToolButton ribbonButton(&ribbonHost);
    QWidget popupHost;
    // The marker sits on the parent, not on the button, so the style has to look upwards to find
    // it.
    popupHost.setProperty("VNLPopupRibbonGroup", true);
    QToolButton popupButton(&popupHost);
    RibbonGroup plainGroup;
    QToolButton plainCorner(&plainGroup);
    RibbonGroup popupGroup;
    popupGroup.setTitle(QStringLiteral("Layers"));
    popupGroup.setProperty("VNLRibbonGroup", true);
    QToolButton popupCorner(&popupGroup);
    RibbonGroup lockGroup;
    lockGroup.setProperty("VNLPopupRibbonGroup", true);
    QToolButton lockCorner(&lockGroup);

    sheet.row(QStringLiteral("Reduced group: 32 px icon, 16 px icon (boxed)"));
    const struct
    {
        const char* caption;
        int side;
        QStyle::State state;
        bool open;
    } reduced[] = {
        {"32, rest", 32, QStyle::State_Enabled, false},
        {"32, hover", 32, QStyle::State_Enabled | QStyle::State_MouseOver, false},
        {"32, popup open", 32, QStyle::State_Enabled, true},
        {"16, rest", 16, QStyle::State_Enabled, false},
        {"16, hover", 16, QStyle::State_Enabled | QStyle::State_MouseOver, false},
        {"16, disabled", 16, QStyle::State_None, false},
    };
    // The 32 and 16 pixel cells also differ in text, one with two words and one with a single
    // word.
    for (const auto& c : reduced) {
        const QRect r = sheet.cell(QSize(72, 92), QLatin1String(c.caption));
        StyleOptionRibbonToolButton option =
            buttonOption(QRect(QPoint(0, 0), r.size()), c.state, QStyle::SC_None, Qt::ToolButtonTextUnderIcon,
                         c.side == 32 ? QStringLiteral("Layer Tools") : QStringLiteral("Clipboard"), c.side);
        // In this option an open popup is told by the HasMenu feature, not by a state flag.
        if (c.open)
            option.features |= QStyleOptionToolButton::HasMenu;
        sheet.painter().save();
        sheet.painter().translate(r.topLeft());
        // No widget is passed, so the drawing has only the option to go by.
        style->drawPrimitive(StyleElement::PE_RibbonReducedGroup, &option, &sheet.painter(), nullptr);
        sheet.painter().restore();
    }

    sheet.row(QStringLiteral("Split button, large (66 px)"));
    drawSplitRow(sheet, &ribbonButton, QSize(48, 66), Qt::ToolButtonTextUnderIcon, 32);
    sheet.row(QStringLiteral("Split button, small on the ribbon (34 px)"));
    drawSplitRow(sheet, &ribbonButton, QSize(84, 34), Qt::ToolButtonTextBesideIcon, 16);
    sheet.row(QStringLiteral("The same 34 px button in a popup group: large"));
    // Size, kind and icon are those of the row above; only the parent's marker differs, so any
    // difference between the rows comes from it.
    drawSplitRow(sheet, &popupButton, QSize(84, 34), Qt::ToolButtonTextBesideIcon, 16);

    sheet.row(QStringLiteral("Group corner buttons: option, popup (\"Layers\"), lock open / pinned"));
    const struct
    {
        const char* caption;
        QWidget* corner;
        QSize size;
        QStyle::State state;
        bool locked;
    } corners[] = {
        {"option", &plainCorner, {14, 14}, QStyle::State_Enabled, false},
        {"option, hover", &plainCorner, {14, 14}, QStyle::State_Enabled | QStyle::State_MouseOver, false},
        {"popup", &popupCorner, {84, 20}, QStyle::State_Enabled, false},
        {"popup, hover", &popupCorner, {84, 20}, QStyle::State_Enabled | QStyle::State_MouseOver, false},
        {"popup, pressed",
         &popupCorner,
         {84, 20},
         QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken,
         false},
        {"popup, disabled", &popupCorner, {84, 20}, QStyle::State_None, false},
        {"lock", &lockCorner, {16, 16}, QStyle::State_Enabled, false},
        {"lock, hover", &lockCorner, {16, 16}, QStyle::State_Enabled | QStyle::State_MouseOver, false},
        {"lock, pinned", &lockCorner, {16, 16}, QStyle::State_Enabled, true},
    };
    for (const auto& c : corners) {
        // Set anew for each cell because all lock cells share one group. It has no part in the
        // other cells, whose corners belong to other groups.
        lockGroup.setProperty("VNLPopupRibbonGroupLocked", c.locked);
        const QRect r = sheet.cell(c.size, QLatin1String(c.caption));
        // Text and icon size stay empty, so the look comes from the state and from the corner
        // button's group.
        StyleOptionRibbonToolButton option = buttonOption(
            QRect(QPoint(0, 0), c.size), c.state, QStyle::SC_None, Qt::ToolButtonIconOnly, QString(), 0);
        sheet.painter().save();
        sheet.painter().translate(r.topLeft());
        style->drawPrimitive(StyleElement::PE_GroupOptionButton, &option, &sheet.painter(), c.corner);
        sheet.painter().restore();
    }
    return sheet.finish();
}

} // namespace

// Shoots the default theme, switches the same window to the demo theme and shoots it again, so the
// two halves of the sheet can be compared. Returns 2 when the sheet cannot be saved, 1 when
// --check is given and a shot is blank, otherwise 0.
int main(int argc, char** argv)
{
    // Themes are read from the program folder: a temporary one holds the demo's second theme.
    QTemporaryDir programDir;
    // Set before the application and the style exist, so it is in place whenever the program
    // folder is first asked for.
    qputenv("CONTRAVA_PROGRAM_DIR", programDir.path().toUtf8());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Folder of the sheet."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("check"), QStringLiteral("Fail when a shot is blank.")});
    // Prints a message and ends the program on an unknown option.
    parser.process(app);

    // The folder name is "Theme_" plus the name given to setCurrentTheme() below.
    const QString themeFolder = programDir.path() + QStringLiteral("/res/Theme_Demo");
    QDir().mkpath(themeFolder);
    QFile theme(themeFolder + QStringLiteral("/HWMRibbonStyle.ini"));
    // Colours are written both as hex and as decimal numbers. Neighbouring literals are joined, so
    // a # at the end of one belongs to the digits opening the next. The keys keep their odd
    // spelling, since a changed key is a different key. All three logo states use one picture,
    // which tells the theme's logo from the default ones.
    if (theme.open(QIODevice::WriteOnly))
        theme.write(
            "[RibbonTabBar]\nclrTabShapeBorder=#8B1A1A\nclrTabShapeBackground=#C0392B\n"
            "clrTabShapeSelectedText=#FFFFFF\nclrTabShapeNormalText=#222222\n"
            "[RibbonBar]\nclrRibbonBarBackgroundtop=#FFF8E1\nclrRibbonBarBackgroundbottom=#FFE0B2\n"
            "nRibbonBarTopHeight=4\nclrRibbonBarTop=#C0392B\n"
            "[Group]\nclrGroupTitleText=#8B1A1A\nclrGroupSplitLinetop=#FFE0B2\nclrGroupSplitLinebottom=#"
            "8B1A1A\n"
            "clrGroupSplitLineBothSide=255 255 255 153\n"
            "[StatusBar]\nclrStatusBarText=#FFFFFF\nclrStatusBarBackground=#8B1A1A\n"
            "[ToolButton]\nclrRightBottonCornerGrip=255 255 255\n"
            "clrToolButtonHasMenuSplitUpHigtLight=#FFE0B2\nclrToolButtonHasMenuSplitUpHigtLight_SplitDown=#"
            "FFCC80\n"
            "clrToolButtonHasMenuSplitDownHigtLight=#FFCC80\nclrToolButtonHasMenuSplitDownHigtLight_SplitUp=#"
            "FFE0B2\n"
            "clrToolButtonHasMenuSplitUpPressDown=#F5A623\nclrToolButtonHasMenuSplitDownPressDown=#F5A623\n"
            "clrToolButtonHasMenuChecked=#FADBD8\nclrToolButtonBorder=#C0392B\n"
            "[PopGroup]\nclrPopGroupButtonHoverBorder=#C0392B\nclrPopGroupButtonHoverBackground=#FADBD8\n"
            "clrPopGroupButtonBorder=#E6B0AA\nclrPopGroupButtonBackground=#FFF8E1\n"
            "clrPopGroupButtonIndicator=#8B1A1A\nclrPopGroupLockButtonBorder=#E6B0AA\n"
            "clrPopGroupLockButtonBackground=#FFF8E1\n"
            "[PopGroupToolButton]\nclrPopGroupToolButtonBorder=#E6B0AA\nclrPopGroupToolButtonHoverBorder=#"
            "C0392B\n"
            "clrPopGroupToolButtonHasMenuSplitDownHigtLight=#FFCC80\n"
            "clrPopGroupToolButtonHasMenuSplitUpHigtLight=#FFE0B2\n"
            "[ReducedGroup]\nclrReducedGroupHoverBorder=#C0392B\nclrReducedGroupHoverBackground=#FADBD8\n"
            "clrReducedGroupPopUpBorder=#8B1A1A\nclrReducedGroupPopUpBackground=#F5B7B1\n"
            "clrReducedGroupText=#8B1A1A\nclrRibbonGroupSeparator=#E6B0AA\n"
            "clrReducedGroupIndicatorArrowDown=#8B1A1A\n"
            "[TitleBar]\nclrRibbonTitleText=#FFFFFF\n"
            "[SystemPopupBar]\nclrHWMRibbonSystemPopupBarMenuItemHover=#FFE0B2\n"
            "clrHWMRibbonSystemPopupBarMenuItemHoverBorder=#C0392B\n"
            "clrHWMRibbonSystemSecondPopupBarTitle=#C0392B\n"
            "clrHWMRibbonSystemPopupBarMenuItemIndicator=#FFCC80\n"
            "[OtherMenu]\nclrMenuItemHoverBackground=#FFE0B2\n"
            "[RibbonBarMenu]\nclrRibbonBarMenuItemHoverBackground=#FFE0B2\n"
            "clrRibbonBarMenuItemEnabledText=#5D1010\n"
            "[SystemButton]\nlogoDefault=res/logoPressed.png\nlogoHover=res/logoPressed.png\n"
            "logoPressed=res/logoPressed.png\n");
    // Writes buffered text to disk before the style is created.
    theme.close();
    writePictures(programDir.path());

    // QApplication::setStyle() takes ownership, so the style is not deleted here, and the pointer
    // stays usable while it is the application's style.
    auto* style = new HWMRibbonStyle;
    QApplication::setStyle(style);
    QMenu* menu = nullptr;
    RibbonMainWindow* window = buildWindow(menu);
    window->move(0, 0);
    window->show();
    // Needs the running application for the platform's name in the title.
    ContravaTest::ShotSheet sheet(
        QStringLiteral("HWMRibbonStyle under %1").arg(QApplication::platformName()));
    shoot(sheet, window, menu, QStringLiteral("Default theme"));
    shootReduced(sheet, window, QStringLiteral("Default theme"));
    sheet.add(QStringLiteral("Default theme, paint manager catalogue"), paintCatalogue(style));
    // The theme changes while the window is open; the updates below ask the window and all its
    // children to repaint, and the settling in shoot() lets that happen.
    style->setCurrentTheme(QStringLiteral("Demo"));
    window->update();
    for (QWidget* w : window->findChildren<QWidget*>())
        w->update();
    shoot(sheet, window, menu, QStringLiteral("Theme \"Demo\""));
    shootReduced(sheet, window, QStringLiteral("Theme \"Demo\""));
    // The hosts and the image are built afresh, so nothing painted under the first theme is
    // carried over.
    sheet.add(QStringLiteral("Theme \"Demo\", paint manager catalogue"), paintCatalogue(style));

    QTextStream out(stdout);
    QString error;
    if (!sheet.save(parser.value(QStringLiteral("out")), QStringLiteral("hwmribbonstyle"), &error)) {
        out << "hwmribbonstyle_demo: " << error << Qt::endl;
        return 2;
    }
    out << "hwmribbonstyle_demo: " << sheet.count() << " shots" << Qt::endl;
    const QStringList blank = sheet.blankShots();
    // Blank shots are listed in any case; --check only decides whether they make the program fail.
    for (const QString& caption : blank)
        out << "blank shot: " << caption << Qt::endl;
    // Deleted while the application still exists, as widgets require. The Paste menu goes with it,
    // so menu must not be used afterwards.
    delete window;
    return parser.isSet(QStringLiteral("check")) && !blank.isEmpty() ? 1 : 0;
}
