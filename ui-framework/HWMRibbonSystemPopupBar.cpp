/*
 * Lays out and paints a popup menu with commands on the left, an optional recent-file list to
 * their right and a row of buttons along the bottom. Pages and buttons are held by guarded
 * pointers, so ones destroyed elsewhere drop out of the layout. sizeHint() makes room for the
 * list, resizeEvent() places the children, and paintEvent() draws the bands and lines around them,
 * so the pixel offsets in these three have to match. Keys that the base class leaves unaccepted
 * are passed on to the list.
 */
#include "HWMRibbonSystemPopupBar.h"

#include "HWMRibbonPageSystemPopup.h"
#include "HWMRibbonPageSystemRecentFileList.h"
#include "HWMSysPopupRibbonButton.h"
#include "QtnEventParent.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {
constexpr char kSplitName[] = "SplitActionPopup_";
// The kit's own mark of a split command (its left part runs the command, its arrow opens the page).
constexpr char kKitSplitProperty[] = "RibbonSystemPopupSplitAction";
constexpr int kColumnLine = 184;
constexpr int kSplitArrowWidth = 20;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
} // namespace

HWMRibbonSystemPopupBar::HWMRibbonSystemPopupBar(QWidget* parent) : HarloRibbon::RibbonSystemPopupBar(parent)
{
    setProperty("HWMRibbonSystemPopupBar", 1);
    setMinimumWidth(185);
    setMinimumHeight(344);
}

HWMRibbonSystemPopupBar::~HWMRibbonSystemPopupBar() = default;

HWMSysPopupRibbonButton* HWMRibbonSystemPopupBar::newButton(Qt::ToolButtonStyle style)
{
    auto* button = new HWMSysPopupRibbonButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(style);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::triggered, this, &QMenu::hide);
    m_buttons.append(button);
    return button;
}

void HWMRibbonSystemPopupBar::addBarAction(QAction* action, Qt::ToolButtonStyle style)
{
    if (style == Qt::ToolButtonTextUnderIcon || !action)
        return;
    HWMSysPopupRibbonButton* button = newButton(style);
    button->setText(action->text());
    button->setDefaultAction(action);
}

QAction* HWMRibbonSystemPopupBar::addBarButton(const QString& text)
{
    HWMSysPopupRibbonButton* button = newButton(Qt::ToolButtonTextOnly);
    button->setText(text);
    // The button owns the action, so the returned pointer is valid only as long as the button
    // lives.
    auto* action = new QAction(text, button);
    button->setDefaultAction(action);
    return action;
}

QWidget* HWMRibbonSystemPopupBar::addRecentFilePage(const QString& caption)
{
    QWidget* page = createRecentFileList(caption);
    if (!page)
        return nullptr;
    page->setParent(this);
    page->setProperty("HWMRibbonPageSystemRecentFileList", 1);
    // Must precede adjustSize(), whose sizeHint() widens the popup for the first page in m_pages.
    m_pages.append(page);
    adjustSize();
    return page;
}

QMenu* HWMRibbonSystemPopupBar::addPopupPage(const QString& caption, QAction* defaultAction, bool splitAction)
{
    if (!defaultAction)
        return nullptr;
    auto* popup = new HWMRibbonPageSystemPopup(caption, this);
    popup->setDefaultAction(defaultAction);
    popup->setProperty("HWMRibbonPageSystemPopup", 1);
    if (splitAction) {
        // paintEvent() finds split commands by this object name, so the action has to keep it.
        defaultAction->setObjectName(QLatin1String(kSplitName));
        defaultAction->setProperty(kKitSplitProperty, true);
    }
    defaultAction->setMenu(popup);
    // sendEvent() delivers synchronously, so an event on the stack is enough. The page takes the
    // bar from it and needs it for its position and font.
    QtnEventParent event(this);
    QCoreApplication::sendEvent(popup, &event);
    return popup;
}

HarloRibbon::RibbonPageSystemRecentFileList*
HWMRibbonSystemPopupBar::createRecentFileList(const QString& caption)
{
    return new HWMRibbonPageSystemRecentFileList(caption);
}

QList<HWMSysPopupRibbonButton*> HWMRibbonSystemPopupBar::buttons() const
{
    QList<HWMSysPopupRibbonButton*> result;
    for (const QPointer<HWMSysPopupRibbonButton>& button : m_buttons)
        if (button)
            result.append(button);
    return result;
}

QList<QWidget*> HWMRibbonSystemPopupBar::recentPages() const
{
    QList<QWidget*> result;
    for (const QPointer<QWidget>& page : m_pages)
        if (page)
            result.append(page);
    return result;
}

HWMRibbonPageSystemRecentFileList* HWMRibbonSystemPopupBar::firstRecentList() const
{
    for (QWidget* page : recentPages())
        if (auto* list = qobject_cast<HWMRibbonPageSystemRecentFileList*>(page))
            return list;
    return nullptr;
}

// Adds room for the first page to the menu's own hint. With a menu hint of 180 x 200 and a list
// 340 wide whose content is 87 high, the result is 522 x 212: the width grows by 3 + 340 - 1, and
// the height is the larger of 200 + 12 and 87 + 52.
QSize HWMRibbonSystemPopupBar::sizeHint() const
{
    QSize hint = QMenu::sizeHint();
    hint.rheight() += 12;
    const QList<QWidget*> pages = recentPages();
    if (pages.isEmpty())
        return hint;
    // resizeEvent() gives the list height() - 47 pixels, so adding 52 leaves it 5 pixels taller
    // than its content.
    if (auto* list = qobject_cast<HWMRibbonPageSystemRecentFileList*>(pages.first()))
        hint.setHeight(qMax(hint.height(), list->contentHeight() + 52));
    hint.rwidth() += kMarginRight / 2 + pages.first()->sizeHint().width() - 1;
    return hint;
}

// Where the recent-file page starts: right of the command column.
int HWMRibbonSystemPopupBar::listLeft() const
{
    const int m = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    // Uses QMenu's hint, as this class's own already includes the list. A hint of 190 and a margin
    // of 2 give 6 + 190 - 4 - 3 = 189.
    return kMarginLeft + QMenu::sizeHint().width() - 2 * m - 3;
}

void HWMRibbonSystemPopupBar::resizeEvent(QResizeEvent* event)
{
    HarloRibbon::RibbonSystemPopupBar::resizeEvent(event);
    // x is the right edge of the next button, so the first one added ends up rightmost. At width
    // 530 the first edge is 525; a button with a hint of 80 covers 445 to 525, and the next ends
    // at 439.
    int x = width() - kMarginRight + 1;
    for (HWMSysPopupRibbonButton* button : buttons()) {
        const int b = button->sizeHint().width();
        button->move(x - b, height() - kMarginBottom + 4);
        button->resize(b + 1, kButtonHeight);
        x -= b + kButtonGap;
    }
    if (HWMRibbonPageSystemRecentFileList* list = firstRecentList()) {
        const int left = listLeft();
        list->setGeometry(QRect(QPoint(left, kMarginTop - 6),
                                QPoint(left + list->sizeHint().width() - 1, height() - kMarginBottom - 7)));
    }
}

void HWMRibbonSystemPopupBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QStyleOptionMenuItem frame;
    frame.initFrom(this);
    frame.checkType = QStyleOptionMenuItem::NotCheckable;
    frame.maxIconWidth = 0;
    frame.tabWidth = 0;
    style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, this);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), QColor(QStringLiteral("#F2F2F2")));

    const QPoint cursor = mapFromGlobal(QCursor::pos());
    for (QAction* action : actions()) {
        const QRect geometry = actionGeometry(action);
        if (!action->isVisible() || !event->rect().intersects(geometry))
            continue;
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        option.rect = geometry;
        // The option carries the split state to the style: the name prefixed to the text marks the
        // command, and Exclusive says that the cursor is over its left part, outside the arrow's
        // 20 pixels.
        if (action->objectName() == QLatin1String(kSplitName)) {
            option.text.prepend(QLatin1String(kSplitName));
            if (geometry.adjusted(0, 0, -kSplitArrowWidth, 0).contains(cursor))
                option.checkType = QStyleOptionMenuItem::Exclusive;
        }
        if (action->isSeparator())
            option.rect.translate(0, 1);
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }

    const QRect r = frame.rect;
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    // The two column lines fill x 184 and 185, so a popup page, placed at 186, starts right beside
    // them.
    painter.drawLine(kColumnLine, r.top() + 2, kColumnLine, r.bottom() - 3);
    painter.setPen(QColor(QStringLiteral("#EEEEEE")));
    painter.drawLine(kColumnLine + 1, r.top() + 2, kColumnLine + 1, r.bottom() - 3);

    HWMRibbonPageSystemRecentFileList* list = firstRecentList();
    if (!list)
        return;
    const int listWidth = list->rect().width();
    const int x = r.left() + kColumnLine + 2;
    // This line runs directly under the list, whose last row is r.bottom() - 35; the white band
    // below it backs the button row.
    painter.drawLine(x, r.bottom() - 34, x + listWidth - 1, r.bottom() - 34);
    const QColor white(QStringLiteral("#FFFFFF"));
    painter.fillRect(QRect(QPoint(x, r.bottom() - 33), QPoint(x + listWidth - 1, r.bottom() - 2)), white);
    // Fills rows 2 to 11, the gap above the list, which starts at row 12.
    painter.fillRect(QRect(listLeft(), 2, listWidth, 10), white);
}

void HWMRibbonSystemPopupBar::keyPressEvent(QKeyEvent* event)
{
    HarloRibbon::RibbonSystemPopupBar::keyPressEvent(event);
    if (event->isAccepted())
        return;
    if (HWMRibbonPageSystemRecentFileList* list = firstRecentList()) {
        // The list gets a copy of the key, and its answer is carried back into the original event.
        QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text(),
                            event->isAutoRepeat(), ushort(event->count()));
        QCoreApplication::sendEvent(list, &forwarded);
        event->setAccepted(forwarded.isAccepted());
    }
}
