/*
 * Shows a balloon window beside a target, keeps it there and fades it out. The showToolTip forms
 * build a tip, whose constructor creates the contents and starts the follow timer; shoTooltip then
 * places it, shows it and starts the auto-hide countdown. From there timerEvent drives everything:
 * following, the end of the countdown and the fade steps. Placement writes arrowSide and arrowPos
 * into m_param and painting reads them, so updateWindowShape must run before the shape is drawn.
 */
#include "KVXToolTip.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLine>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kFollowMs = 50;
constexpr int kFadeMs = 50;
constexpr double kFadeStep = 0.03;
constexpr int kBodyInset = 10;
constexpr int kArrowWidth = 8;
constexpr int kArrowAbove = 0; // tip above the target, arrow at the bottom
constexpr int kArrowBelow = 3; // tip below the target, arrow at the top
} // namespace

KVXToolTip::KVXToolTip(const ToolTipParam& param) : QWidget(param.targetWidget), m_param(param)
{
    initView();
    initLayout();
    m_followTimer = startTimer(kFollowMs, Qt::CoarseTimer);
    // The tip filters its own events, which is how eventFilter sees the mouse enter and leave it.
    installEventFilter(this);
}

KVXToolTip::~KVXToolTip()
{
    stopTimer(m_autoHideTimer);
    stopTimer(m_followTimer);
}

namespace {

// The parameters both short forms share; the caller adds the text or the content widget.
ToolTipParam shortFormParam(QWidget* target, bool autoHide, int hideDelay, QColor border, QColor background)
{
    ToolTipParam param;
    param.targetWidget = target;
    param.autoHide = autoHide;
    param.hideDelay = hideDelay;
    param.borderColor = border;
    param.backgroundColor = background;
    return param;
}

} // namespace

KVXToolTip* KVXToolTip::showToolTip(QWidget* target, const QString& text, bool, bool autoHide, int hideDelay,
                                    QColor border, QColor background)
{
    ToolTipParam param = shortFormParam(target, autoHide, hideDelay, border, background);
    param.text = text;
    param.isContent = false;
    return showMade(new KVXToolTip(param));
}

KVXToolTip* KVXToolTip::showToolTip(QWidget* target, QWidget* content, bool, bool autoHide, int hideDelay,
                                    QColor border, QColor background)
{
    ToolTipParam param = shortFormParam(target, autoHide, hideDelay, border, background);
    param.contentWidget = content;
    param.isContent = true;
    return showMade(new KVXToolTip(param));
}

KVXToolTip* KVXToolTip::showToolTip(ToolTipParam& param)
{
    // The tip works on its own copy, so the arrow values it computes never reach the caller's
    // param.
    return showMade(new KVXToolTip(param));
}

KVXToolTip* KVXToolTip::showMade(KVXToolTip* tip)
{
    tip->shoTooltip();
    return tip;
}

void KVXToolTip::shoTooltip()
{
    // Placed before show(), so the tip does not appear at an old position first.
    updateWindowShape();
    show();
    if (m_param.autoHide) {
        m_opacity = 1.0;
        setWindowOpacity(m_opacity);
        // Drops a countdown still running from an earlier call, so the full delay starts anew and
        // no timer is left without an id.
        stopTimer(m_autoHideTimer);
        m_autoHideTimer = startTimer(m_param.hideDelay, Qt::CoarseTimer);
    }
}

void KVXToolTip::hideTooltip()
{
    startFade();
}

void KVXToolTip::updateTranslucent(int) {}

void KVXToolTip::initView()
{
    // Qt::Tool makes the tip a window of its own despite its parent: the target does not clip it,
    // yet destroying the target still deletes it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Lets the area outside the balloon path, around the arrow and corners, show what lies behind.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_WState_WindowOpacitySet);
    // A tip never takes the focus: the name editor it warns about would commit and close on losing it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (!m_param.isContent)
        m_label = new QLabel(m_param.text, this);
}

void KVXToolTip::initLayout()
{
    auto* layout = new QVBoxLayout(this);
    // The balloon body starts kBodyInset = 10 pixels in, so 15 leaves 5 pixels between its border
    // and the contents.
    layout->setContentsMargins(15, 15, 15, 15);
    if (m_param.isContent) {
        // Adding the widget makes the tip its parent, so the caller's content is deleted along
        // with the tip. A null content gives an empty balloon.
        if (m_param.contentWidget)
            layout->addWidget(m_param.contentWidget);
    } else {
        layout->addWidget(m_label);
    }
}

QColor KVXToolTip::borderColor() const
{
    return m_param.borderColor;
}

QColor KVXToolTip::backgroundColor() const
{
    return m_param.backgroundColor;
}

void KVXToolTip::updateWindowShape()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screen = primary ? primary->geometry() : QRect();
    QWidget* target = m_param.targetWidget;
    QRect local = m_param.useRect ? m_param.rect : (target ? target->geometry() : QRect());
    // geometry() and the param's rect are relative to the target's parent, so the parent does the
    // mapping to the screen. With no target, the rectangle is taken as screen coordinates already.
    QWidget* from = target ? (target->parentWidget() ? target->parentWidget() : target) : nullptr;
    const QRect global = from ? QRect(from->mapToGlobal(local.topLeft()), local.size()) : local;

    // Must come first, since both calculations below use the tip's size.
    adjustSize();
    QPoint pos;
    // Fixes the position and the arrow's side; calArrowPos then needs that final position.
    calWindowPos(pos, global, screen);
    calArrowPos(QRect(pos, size()), global, screen);
    // This runs on each follow tick, so an unmoved target causes no window move.
    if (pos != this->pos())
        move(pos);
    update();
}

// Prefers a place above the target, then below, then the top of the screen. On a 1920x1080 screen,
// a 200x80 tip for a target at left 1800, top 300 gets x = 1920 - 200 = 1720 and y = 300 - 80 =
// 220. With top 40 and bottom 60 there is no room above, so y = 60 and the arrow turns up. offsetX
// is added only when neither side edge clamps, offsetY only above the target.
void KVXToolTip::calWindowPos(QPoint& pos, QRect target, QRect screen)
{
    const int w = width();
    const int h = height();
    const int tx1 = target.left();
    const int ty1 = target.top();
    const int ty2 = target.bottom();
    if (tx1 + w + m_param.offsetX > screen.width())
        pos.setX(screen.width() - w);
    else if (tx1 < 0)
        pos.setX(0);
    else
        pos.setX(tx1 + m_param.offsetX);

    if (ty1 - h >= 0) {
        pos.setY(ty1 - h + m_param.offsetY);
        m_param.arrowSide = kArrowAbove;
    } else if (ty2 + h > screen.height()) {
        pos.setY(0);
        m_param.arrowSide = kArrowAbove;
    } else {
        pos.setY(std::max(ty2, 0));
        m_param.arrowSide = kArrowBelow;
    }
}

// Finds the arrow's x within the tip, 50 unless that misses the target. For a 200-wide tip at 1720
// and a target from 1800 to 1859: 1770 < 1800, so t = min(1899, 1859) - 1720 = 139 and position =
// min(139, 50) + 80 = 130, which is 1850 on screen and inside the target.
void KVXToolTip::calArrowPos(QRect window, QRect target, QRect)
{
    const int wx1 = window.left();
    const int wx2 = window.right();
    const int tx1 = target.left();
    const int tx2 = target.right();
    int position = 50;
    if (wx1 + 50 < tx1 || wx2 - wx1 - 19 <= 50) {
        const int t = std::min(wx2 - 20, tx2) - wx1;
        position = std::min(t, 50) + tx1 - wx1;
        // Keeps the arrow off the tip's ends; on a very narrow tip the lower bound of 15 wins
        // because it is applied last.
        position = std::min(position, wx2 - wx1 - 39);
        position = std::max(position, 15);
    }
    // Pulls the arrow back from beyond a narrow target. With tip and target both starting at 100
    // and the target 40 wide, tx2 is 139, so min(19, 50) is raised to 20.
    if (wx1 + position > tx2) {
        position = std::min(tx2 - wx1 - 20, position);
        position = std::max(position, 20);
    }
    m_param.arrowPos = position;
}

QPoint KVXToolTip::topLeftMoveOffset(const QPoint& point) const
{
    return point + QPoint(m_param.offsetX, m_param.offsetY);
}

// For an 80-high tip above its target with arrowPos 50: left (50,70), apex (54,80), right (58,70).
// The base line runs from 51 to 57, one pixel short at each end, so painting over it spares the
// corners of the outline.
void KVXToolTip::calArrowPoints(QPoint& left, QPoint& apex, QPoint& right, QLine& baseLine)
{
    const int x = m_param.arrowPos;
    const int h = height();
    const bool up = m_param.arrowSide == kArrowBelow;
    const int baseY = up ? kBodyInset : h - kBodyInset;
    const int apexY = up ? 0 : h;
    left = QPoint(x, baseY);
    right = QPoint(x + kArrowWidth, baseY);
    apex = QPoint(x + kArrowWidth / 2, apexY);
    baseLine = QLine(QPoint(left.x() + 1, baseY), QPoint(right.x() - 1, baseY));
}

QPainterPath KVXToolTip::calWindowPath()
{
    QPainterPath path;
    QLine baseLine;
    buildWindowShape(path, baseLine);
    return path;
}

void KVXToolTip::buildWindowShape(QPainterPath& path, QLine& baseLine)
{
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect().adjusted(kBodyInset, kBodyInset, -kBodyInset, -kBodyInset), 2, 2);
    QPoint left, apex, right;
    calArrowPoints(left, apex, right, baseLine);
    QPainterPath arrow;
    arrow.moveTo(left);
    arrow.lineTo(apex);
    arrow.lineTo(right);
    // Merging body and arrow lets one path serve for both the fill and the border.
    path = path.united(arrow);
}

void KVXToolTip::paintEvent(QPaintEvent*)
{
    QPainterPath path;
    QLine baseLine;
    buildWindowShape(path, baseLine);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, backgroundColor());
    QPen pen(borderColor(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawPath(path);
    // Open the arrow into the box.
    pen.setColor(backgroundColor());
    painter.setPen(pen);
    painter.drawLine(baseLine);
}

void KVXToolTip::startFade()
{
    // A second request during a fade keeps the running timer instead of starting another.
    if (m_fadeTimer == 0)
        m_fadeTimer = startTimer(kFadeMs, Qt::CoarseTimer);
    // Stays set while the mouse pauses the fade; eventFilter relies on it to resume on leaving.
    m_fading = true;
}

void KVXToolTip::stopTimer(int& id)
{
    if (id != 0) {
        killTimer(id);
        // Zero means "not running" and matches no live timer id in timerEvent.
        id = 0;
    }
}

void KVXToolTip::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == m_autoHideTimer) {
        // QObject timers repeat, so this one is stopped at its first tick to act as a single shot.
        stopTimer(m_autoHideTimer);
        startFade();
    } else if (id == m_followTimer) {
        if (isVisible())
            updateWindowShape();
    } else if (id == m_fadeTimer) {
        // From 1.0, 34 steps of 0.03 reach -0.02 and the 35th tick hides the tip: about 35 x 50 ms
        // = 1.75 s.
        if (m_opacity < 0) {
            stopTimer(m_fadeTimer);
            hide();
            // Deferred, because the tip is still inside its own event handler here.
            if (m_param.deleteWhenHidden)
                deleteLater();
            return;
        }
        m_opacity -= kFadeStep;
        setWindowOpacity(m_opacity);
    } else {
        QWidget::timerEvent(event);
    }
}

// Entering during a fade restores full opacity and halts it; leaving starts it again from 1.0.
// Before the fade begins the mouse has no effect, so hovering does not extend the hide delay.
bool KVXToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && m_fading) {
        if (event->type() == QEvent::Enter) {
            stopTimer(m_fadeTimer);
            m_opacity = 1.0;
            setWindowOpacity(m_opacity);
        } else if (event->type() == QEvent::Leave) {
            startFade();
        }
    }
    return QWidget::eventFilter(watched, event);
}
