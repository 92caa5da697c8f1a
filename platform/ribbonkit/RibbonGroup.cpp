#include "RibbonGroup.h"

#include "RibbonButton.h"
#include "RibbonDefaultGroupButton.h"
#include "RibbonGroupLayout.h"
#include "RibbonGroupOption.h"
#include "RibbonGroupSeparator.h"
#include "RibbonMetrics.h"
#include "RibbonPage.h"
#include "RibbonStyle.h"
#include "RibbonToolTipRequest.h"

#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWidgetAction>

namespace HarloRibbon {

RibbonGroup::RibbonGroup(QWidget* parent) : QWidget(parent)
{
    init();
}

RibbonGroup::RibbonGroup(RibbonPage* page, const QString& title) : QWidget(page), m_title(title)
{
    init();
}

void RibbonGroup::init()
{
    setAttribute(Qt::WA_MouseTracking);
    m_layout = new RibbonGroupLayout(this);
    // Keeps the layout from imposing its own size limits on the group, whose geometry is set from
    // outside.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_optionAction = new QAction(this);
    m_optionAction->setObjectName(QStringLiteral("RibbonGroupOptionAction"));
    m_optionButton = new RibbonGroupOption(this);
    m_optionButton->setDefaultAction(m_optionAction);
    // Hidden explicitly, because isOptionButtonVisible(), the size hint and painting all go by
    // isHidden() rather than by what is on screen.
    m_optionButton->hide();
    // Kept as string connections: the framework takes these apart by signature.
    connect(m_optionButton, SIGNAL(triggered(QAction*)), this, SIGNAL(actionTriggered(QAction*)));
}

RibbonGroup::~RibbonGroup()
{
    // The button is a child of the group's parent, not of the group, so it would outlive the
    // group. If the parent has already deleted it, the QPointer is null and the delete does
    // nothing.
    delete m_reducedButton.data();
}

RibbonPage* RibbonGroup::ribbonPage() const
{
    // Null when the parent is not a page, so callers test the result. Turning the group into a
    // popup keeps its parent, and the page is still found then.
    return qobject_cast<RibbonPage*>(parentWidget());
}

void RibbonGroup::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    if (m_reducedButton)
        m_reducedButton->setText(title);
    setWindowTitle(title);
    // The caption contributes to the full width and the reduced width, so both have to be measured
    // again.
    relayout();
}

void RibbonGroup::setIcon(const QIcon& icon)
{
    m_icon = icon;
    if (m_reducedButton)
        m_reducedButton->setIcon(icon);
}

QAction* RibbonGroup::addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                                QMenu* menu, QToolButton::ToolButtonPopupMode mode)
{
    auto* action = new QAction(icon, text, this);
    return addAction(action, style, menu, mode);
}

QAction* RibbonGroup::addAction(QAction* action, Qt::ToolButtonStyle style, QMenu* menu,
                                QToolButton::ToolButtonPopupMode mode)
{
    return insertAction(nullptr, action, style, menu, mode);
}

QAction* RibbonGroup::insertAction(QAction* before, QAction* action, Qt::ToolButtonStyle style, QMenu* menu,
                                   QToolButton::ToolButtonPopupMode mode)
{
    if (!action)
        return nullptr;
    // A reference action from elsewhere is treated as none, which appends the new action at the
    // end.
    if (before && !actions().contains(before))
        before = nullptr;
    if (actions().contains(action))
        QWidget::removeAction(action); // added again with the new look
    // An action event has no room for style, menu and mode, so they wait here for createControl().
    // This works because QWidget::insertAction() delivers the event before it returns. The reset
    // afterwards keeps this look from reaching actions added by other routes.
    m_pending = {true, style, menu, mode};
    QWidget::insertAction(before, action);
    m_pending = Pending();
    return action;
}

QAction* RibbonGroup::addWidget(QWidget* widget)
{
    return RibbonActionControls::addWidgetAction(this, widget);
}

QAction* RibbonGroup::addSeparator()
{
    return RibbonActionControls::addSeparatorAction(this);
}

QWidget* RibbonGroup::widgetByAction(QAction* action) const
{
    return m_controls.control(action);
}

QWidget* RibbonGroup::createControl(QAction* action)
{
    // Actions that have a standard control use it; the rest get a RibbonButton below.
    if (QWidget* standard = m_controls.createStandard(action))
        return standard;

    auto* button = new RibbonButton(this);
    // An action that came through plain QWidget calls has no pending look, so it gets text beside
    // the icon and, further down, a split menu.
    const Qt::ToolButtonStyle style = m_pending.set ? m_pending.style : Qt::ToolButtonTextBesideIcon;
    button->setToolButtonStyle(style);
    const int side = RibbonMetrics::iconSize(button, style);
    button->setIconSize(QSize(side, side));
    button->setDefaultAction(action);
    if (m_pending.menu)
        button->setMenu(m_pending.menu);
    // This follows setDefaultAction() and setMenu() because the button applies the mode only if it
    // finds a menu. Called earlier, it would settle on the mode for buttons without one.
    button->setRequestedPopupMode(m_pending.set ? m_pending.mode : QToolButton::MenuButtonPopup);
    connect(button, SIGNAL(triggered(QAction*)), this, SIGNAL(actionTriggered(QAction*)));
    connect(button, SIGNAL(released()), this, SIGNAL(released()));
    connect(button, &QToolButton::triggered, this, &RibbonGroup::onControlTriggered);
    return button;
}

void RibbonGroup::removeControl(QAction* action)
{
    // The layout item is taken out and deleted while the control can still be looked up; the entry
    // in m_controls goes afterwards.
    if (QWidget* widget = m_controls.control(action))
        delete m_layout->takeAt(m_layout->indexOf(widget));
    m_controls.remove(action);
}

void RibbonGroup::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QWidget* control = createControl(action);
        m_controls.insert(action, control);
        // The action is already in the list when the event arrives, so its index there gives the
        // control the matching place, including for insertions in the middle.
        m_layout->insertControl(actions().indexOf(action), control);
        control->setVisible(action->isVisible());
        break;
    }
    case QEvent::ActionRemoved:
        removeControl(action);
        break;
    case QEvent::ActionChanged:
        // Also posted by controls whose size changed: any change lays the group out again.
        if (QWidget* control = m_controls.control(action))
            control->setVisible(action->isVisible());
        break;
    default:
        break;
    }
    relayout();
}

void RibbonGroup::relayout()
{
    m_hint = QSize();
    // A negative value marks the reduced width as unknown; reducedWidth() measures it at the next
    // request.
    m_reducedWidth = -1;
    m_layout->invalidate();
    updateGeometry();
    if (RibbonPage* page = ribbonPage())
        QCoreApplication::postEvent(page, new QEvent(QEvent::LayoutRequest));
    update();
}

void RibbonGroup::onControlTriggered(QAction*)
{
    // A command chosen in the popup of a reduced group closes that popup.
    if (m_reduced && windowType() == Qt::Popup && QWidget::isVisible())
        hide();
}

bool RibbonGroup::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // A new font or style changes the controls' sizes without the layout knowing, so it is
        // invalidated here before joining the steps for a layout request.
        m_layout->invalidate();
        Q_FALLTHROUGH();
    case QEvent::LayoutRequest:
        // A layout request comes from an invalidated layout: invalidating it here again would
        // post the next request and never settle.
        m_hint = QSize();
        m_reducedWidth = -1;
        if (RibbonPage* page = ribbonPage())
            QCoreApplication::postEvent(page, new QEvent(QEvent::LayoutRequest));
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void RibbonGroup::setControlsGrouping(bool grouping)
{
    if (m_grouping == grouping)
        return;
    m_grouping = grouping;
    relayout();
}

void RibbonGroup::setControlsCentering(bool centering)
{
    if (m_centering == centering)
        return;
    m_centering = centering;
    relayout();
}

// On the page this tells whether the group is meant to be shown, even if the page itself is not on
// screen. When reduced it tells whether the popup is open. It hides QWidget's non-virtual
// function, so a call through a QWidget pointer gets Qt's answer instead.
bool RibbonGroup::isVisible() const
{
    if (m_reduced)
        return QWidget::isVisible();
    return !m_hiddenOnPage && !isHidden();
}

void RibbonGroup::setVisible(bool visible)
{
    // Only a group in place on its page records the request. Opening and closing the popup also
    // passes through here and must not count as hiding the group on the page.
    if (!m_reduced && !isWindow()) {
        const bool hiddenOnPage = !visible;
        if (hiddenOnPage != m_hiddenOnPage) {
            m_hiddenOnPage = hiddenOnPage;
            if (RibbonPage* page = ribbonPage())
                QCoreApplication::postEvent(page, new QEvent(QEvent::LayoutRequest));
        }
    }
    QWidget::setVisible(visible);
}

void RibbonGroup::hidePopup()
{
    if (isWindow() && QWidget::isVisible())
        hide();
}

RibbonDefaultGroupButton* RibbonGroup::reducedButton() const
{
    return m_reduced ? m_reducedButton.data() : nullptr;
}

RibbonDefaultGroupButton* RibbonGroup::ensureReducedButton()
{
    if (!m_reducedButton) {
        // The button gets the group's parent as its own, so it can stand where the group stood.
        m_reducedButton = new RibbonDefaultGroupButton(this, parentWidget());
        m_reducedButton->setText(m_title);
        m_reducedButton->setIcon(m_icon);
    }
    return m_reducedButton;
}

void RibbonGroup::setReduced(bool reduced)
{
    if (m_reduced == reduced)
        return;
    if (reduced) {
        // Set before the window flags change, because Qt hides a widget when its flags change.
        // With m_reduced still false, setVisible() would record that as the group being hidden on
        // its page.
        m_reduced = true;
        ensureReducedButton();
        // Once, here: the framework may switch the flags itself and show the group its way.
        setWindowFlags(Qt::Popup);
        return;
    }
    RibbonPage* page = ribbonPage();
    // Hidden while m_reduced is still true, so m_hiddenOnPage is left alone and an open popup can
    // still report its closing to the button. Clearing m_reduced and deleting the button therefore
    // come last. The group is still hidden when this returns.
    hide();
    if (isWindow())
        setWindowFlags(Qt::Widget);
    if (page && parentWidget() != page)
        setParent(page);
    m_reduced = false;
    delete m_reducedButton.data();
}

void RibbonGroup::showReducedPopup(QWidget* button)
{
    if (!m_reduced || !button)
        return;
    if (!isWindow()) // given back as a child while reduced: make it a popup again
        setWindowFlags(Qt::Popup);
    // Pending layout changes are settled first, so that the popup is sized for its current
    // controls.
    m_layout->activate();
    const QSize size = sizeHint();
    QPoint pos = button->mapToGlobal(QPoint(0, button->height()));
    if (QScreen* screen = button->screen()) {
        const QRect available = screen->availableGeometry();
        pos.setX(
            qBound(available.left(), pos.x(), qMax(available.left(), available.right() + 1 - size.width())));
        // If the popup does not fit below, it goes above the button: with the button's top at 1000
        // and a height of 120, it starts at 880.
        if (pos.y() + size.height() > available.bottom() + 1)
            pos.setY(button->mapToGlobal(QPoint(0, 0)).y() - size.height());
    }
    setGeometry(QRect(pos, size));
    show();
    raise();
}

void RibbonGroup::setOptionButtonVisible(bool visible)
{
    m_optionButton->setVisible(visible);
    // Showing the button does not by itself resize the group, so the placement cannot be left to
    // resizeEvent().
    placeOptionButton();
    relayout();
}

bool RibbonGroup::isOptionButtonVisible() const
{
    return !m_optionButton->isHidden();
}

int RibbonGroup::captionHeight() const
{
    return RibbonMetrics::groupCaptionHeight(this);
}

QRect RibbonGroup::controlArea() const
{
    const int margin = RibbonMetrics::groupMargin(this);
    // The 2 extra pixels on the right leave room for the line that ends the group. With a margin
    // of 3 and a width of 100 the controls get 100 - 6 - 2 = 92.
    return QRect(margin, margin, qMax(0, width() - 2 * margin - 2), RibbonMetrics::largeButtonHeight(this));
}

// Computes a group's height from the context's metrics alone, so no group has to exist yet.
int RibbonGroup::heightFor(const QWidget* context)
{
    return 2 * RibbonMetrics::groupMargin(context) + RibbonMetrics::largeButtonHeight(context) +
           RibbonMetrics::groupCaptionHeight(context);
}

int RibbonGroup::reducedWidth() const
{
    if (m_reducedWidth < 0)
        m_reducedWidth = RibbonDefaultGroupButton::widthFor(this, m_title);
    return m_reducedWidth;
}

QSize RibbonGroup::sizeHint() const
{
    if (m_hint.isValid())
        return m_hint;
    const int margin = RibbonMetrics::groupMargin(this);
    const QSize controls = m_layout->sizeHint();
    int captionWidth = fontMetrics().horizontalAdvance(m_title) + 12;
    if (!m_optionButton->isHidden())
        captionWidth += m_optionButton->sizeHint().width() + 4;
    // The wider of controls and caption decides. Controls of 80 with a margin of 3 need 88; a
    // title of 90 needs 102, or 120 with an option button 14 wide.
    const int width = qMax(controls.width() + 2 * margin + 2, captionWidth);
    m_hint = QSize(qMax(width, 24), 2 * margin + controls.height() + captionHeight());
    return m_hint;
}

void RibbonGroup::placeOptionButton()
{
    const QSize size = m_optionButton->sizeHint();
    const int caption = captionHeight();
    m_optionButton->setGeometry(width() - size.width() - 4,
                                height() - caption + (caption - size.height()) / 2, size.width(),
                                size.height());
}

void RibbonGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOptionButton();
}

void RibbonGroup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Remembered for hideEvent(), which also runs when a group in its place on the page is hidden.
    // Only the end of a real popup is reported to the button.
    m_popupOpen = m_reduced && isWindow();
}

void RibbonGroup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_popupOpen && m_reducedButton)
        m_reducedButton->popupClosed();
    m_popupOpen = false;
}

void RibbonGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool kitStyle = RibbonStyle::styleOf(this) != nullptr;
    if (kitStyle) {
        QStyleOption option;
        option.initFrom(this);
        // A popup has no page behind it, so it draws a background of its own before the group's
        // frame.
        if (isWindow())
            style()->drawPrimitive(StyleElement::PE_RibbonGroups, &option, &painter, this);
        style()->drawPrimitive(StyleElement::PE_RibbonGroup, &option, &painter, this);
    } else if (isWindow()) {
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        // The line that ends the group on its page.
        painter.setPen(palette().color(QPalette::Midlight).darker(115));
        painter.drawLine(width() - 1, 4, width() - 1, height() - 4);
    }
    const int caption = captionHeight();
    QRect band(0, height() - caption - 1, width(), caption);
    if (!m_optionButton->isHidden())
        band.adjust(0, 0, -m_optionButton->width() - 2, 0);
    QPalette pal = palette();
    // The kit's style supplies the caption colour as a number through a style hint; with other
    // styles the normal text colour is lightened.
    if (kitStyle)
        pal.setColor(QPalette::WindowText,
                     QColor(QRgb(style()->styleHint(StyleElement::SH_RibbonGroupClientText, nullptr, this))));
    else
        pal.setColor(QPalette::WindowText, pal.color(QPalette::WindowText).lighter(160));
    const QString text = fontMetrics().elidedText(m_title, Qt::ElideRight, band.width() - 6);
    style()->drawItemText(&painter, band, Qt::AlignCenter, pal, isEnabled(), text, QPalette::WindowText);
}

} // namespace HarloRibbon
