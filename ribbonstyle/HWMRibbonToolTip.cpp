/*
 * Keeps one ribbon tooltip window on screen and decides when it is refilled, replaced or closed. A
 * caller first asks needNewTip, which refills or hides a visible tip itself; on true, a new tip is
 * constructed, filled by initUi and placed and shown by showTip. Text passes through setText to
 * updateContent, which splits it over the labels and starts the detail timer that later runs
 * showDetails. The current tip is shared through s_instance. The timers and the application-wide
 * event filter end a tip through closeAndDeleteLater, which defers the deletion.
 */
#include "HWMRibbonToolTip.h"

#include "HWMRibbonToolTipPrivate.h"

#include <VNLPaths.h>

#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>

namespace {
// Set by the constructor and cleared by the destructor. A closed tip stays here until its deferred
// deletion runs, so a non-null pointer does not mean that a tip is on screen.
HWMRibbonToolTip* s_instance = nullptr;
HWMRibbonToolTip::WrapMode s_wrapMode = HWMRibbonToolTip::NativeWrap;
bool s_iconVisible = false;

const int kLabelMaxWidth = 386;
// Milliseconds between a request to hide and the close. Refilling the tip in that time cancels the
// close, so one window can serve neighbouring widgets.
const int kHideDelay = 300;
const int kExpireBase = 10000;

// With icons switched off the tip stores a null icon, so updateContent leaves the icon label
// hidden.
QIcon shownIcon(const QIcon& icon)
{
    return HWMRibbonToolTip::isIconVisible() ? icon : QIcon();
}

// Adds to the margins the widget already has, so a second call on the same widget would widen them
// again.
void addMargins(QWidget* widget, int top, int bottom)
{
    const QMargins m = widget->contentsMargins();
    widget->setContentsMargins(m.left(), m.top() + top, m.right(), m.bottom() + bottom);
}
} // namespace

// The strings and the icon are not read here; content arrives through initUi. Until that has run
// there are no labels, and updateContent returns early.
HWMRibbonToolTip::HWMRibbonToolTip(const QString&, const QString&, const QIcon&, QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    // The old tip may be the one whose handler asked for this tip: it goes away after the handler.
    if (s_instance)
        s_instance->closeAndDeleteLater();
    // Taken over only after the old tip was told to close. The old tip is destroyed later, and the
    // comparison in the destructor keeps it from clearing this new pointer.
    s_instance = this;
    m_d = new HWMRibbonToolTipPrivate(this);
    connect(m_d->detailTimer, &QTimer::timeout, this, &HWMRibbonToolTip::showDetails);
}

HWMRibbonToolTip::~HWMRibbonToolTip()
{
    if (s_instance == this)
        s_instance = nullptr;
    // The private object has no QObject parent, so it is deleted by hand. Its detail timer and any
    // movie are its children and go with it.
    delete m_d;
}

HWMRibbonToolTip* HWMRibbonToolTip::instance()
{
    return s_instance;
}

bool HWMRibbonToolTip::isToolTipVisible()
{
    return s_instance && s_instance->isVisible();
}

void HWMRibbonToolTip::setWrapMode(WrapMode mode)
{
    s_wrapMode = mode;
}

HWMRibbonToolTip::WrapMode HWMRibbonToolTip::wordWrap()
{
    return s_wrapMode;
}

void HWMRibbonToolTip::setIconVisible(bool visible)
{
    s_iconVisible = visible;
}

bool HWMRibbonToolTip::isIconVisible()
{
    return s_iconVisible;
}

void HWMRibbonToolTip::initUi(const QString& text, const QIcon& icon)
{
    const int margin = style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this);
    // The labels are created in the order of ItemsType, so an enum value, an index in items and
    // the position of a "\|" part are the same number. The last label holds the picture and skips
    // the text styling and the width limit.
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(this);
        m_d->items.append(label);
        if (i > 3)
            continue;
        label->setMaximumWidth(kLabelMaxWidth);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setPalette(QToolTip::palette());
        label->setFont(QToolTip::font());
        label->setMargin(margin);
        label->setFrameStyle(QFrame::NoFrame);
        label->adjustSize();
        label->setWordWrap(true);
    }
    m_d->items[Body]->setMinimumWidth(170);
    m_d->items[Footer]->setMinimumWidth(170);
    m_d->items[DetailPicture]->setStyleSheet(QStringLiteral("border: 1px solid #bcbcbe;"));
    m_d->items[DetailPicture]->setScaledContents(true);
    QFont footerFont = m_d->items[Footer]->font();
    footerFont.setWeight(75);
    m_d->items[Footer]->setFont(footerFont);

    // A missing or unreadable sheet is no error: the tip then gets an empty style sheet.
    QFile sheet(exePath() + QStringLiteral("res/Theme_Default/HWMRibbonToolTip.qss"));
    setStyleSheet(sheet.exists() && sheet.open(QIODevice::ReadOnly) ? QString::fromLatin1(sheet.readAll())
                                                                    : QString());

    m_d->iconLabel = new QLabel(this);
    m_d->iconLabel->setScaledContents(true);
    m_d->separatorStrip = new QWidget(this);
    m_d->separatorLine = new QLabel(m_d->separatorStrip);
    m_d->separatorLine->setFixedHeight(1);
    m_d->separatorLine->setStyleSheet(QStringLiteral("background-color: #d3d3d3;"));
    auto* stripLayout = new QHBoxLayout(m_d->separatorStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(m_d->separatorLine);
    // Must follow the creation of all labels and of the separator strip, because the layout takes
    // them from m_d. An override of this virtual method can count on them too.
    doItemLayout();

    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setFrameStyle(QFrame::StyledPanel);
    // Installed on the application, so clicks, wheel turns and focus changes in other widgets
    // reach eventFilter as well. closeAndDeleteLater takes it off again.
    qApp->installEventFilter(this);
    // The style answers from 0 to 255 and the window wants 0.0 to 1.0, so 255 becomes fully
    // opaque.
    setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / 255.0);
    setMouseTracking(true);
    m_d->fading = false;
    // The icon goes in before the text, because the layout run started by reuseTip looks at the
    // stored icon to decide whether the icon label is shown.
    setIcon(shownIcon(icon));
    reuseTip(QString(), text);
}

void HWMRibbonToolTip::doItemLayout()
{
    auto* outer = new QHBoxLayout(this);
    // The bottom margin is 0 because the footer label brings 6 pixels of its own below its text.
    outer->setContentsMargins(6, 4, 6, 0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(m_d->iconLabel);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(m_d->items[Header]);
    addMargins(m_d->items[Body], 2, 0);
    right->addWidget(m_d->items[Body]);
    right->addSpacing(6);
    addMargins(m_d->items[DetailText], 0, 6);
    right->addWidget(m_d->items[DetailText]);
    right->addWidget(m_d->items[DetailPicture]);
    right->addWidget(m_d->separatorStrip);
    addMargins(m_d->items[Footer], 6, 6);
    right->addWidget(m_d->items[Footer]);
    outer->addLayout(left);
    outer->addLayout(right);
}

QString HWMRibbonToolTip::title() const
{
    return m_d->title;
}

QString HWMRibbonToolTip::text() const
{
    return m_d->text;
}

QIcon HWMRibbonToolTip::icon() const
{
    return m_d->icon;
}

// Only stores the icon and prepares the pixmap; showing or hiding the label is left to
// updateContent. Call it before setting the text. A null icon leaves the old pixmap in the label,
// which the next content update hides.
void HWMRibbonToolTip::setIcon(const QIcon& icon)
{
    m_d->icon = icon;
    if (icon.isNull() || !s_iconVisible || !m_d->iconLabel)
        return;
    // Takes the first size the icon lists. An icon that lists none is asked for 16 by 16.
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    m_d->iconLabel->setPixmap(
        icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.first(), QIcon::Normal, QIcon::Off));
}

void HWMRibbonToolTip::setTitle(const QString& title)
{
    if (title == m_d->title)
        return;
    m_d->title = title;
    updateContent();
}

// There is no check for an equal text, unlike in setTitle: each call hides the details again and
// restarts their delay.
void HWMRibbonToolTip::setText(const QString& text)
{
    for (QLabel* label : qAsConst(m_d->items))
        label->clear();
    m_d->titleOnly = true;
    m_d->text = text;
    updateContent();
}

// Lays the "|" parts out over the labels; the details wait for the detail timer.
void HWMRibbonToolTip::updateContent()
{
    if (m_d->items.size() < 5)
        return; // before initUi
    HWMRibbonToolTipPrivate* d = m_d;
    // The old movie goes first and the pointer is reset, so showDetails cannot start an animation
    // that belongs to the previous text.
    delete d->movie;
    d->movie = nullptr;
    d->detailTimer->stop();
    for (int index : {0, 2, 1, 3, 4})
        d->items[index]->clear();
    QFont headerFont = d->items[Header]->font();
    headerFont.setWeight(50);
    d->items[Header]->setFont(headerFont);
    d->items[Header]->setWordWrap(true);
    // Starts at 1: the header stays visible, while the other labels are shown again only if the
    // new text needs them.
    for (int i = 1; i < 5; ++i)
        d->items[i]->hide();
    d->separatorStrip->hide();
    d->iconLabel->hide();
    d->titleOnly = true;
    d->hasDetails = false;

    const QStringList parts = d->text.split(QLatin1Char('|'));
    // Empty parts are kept and parts beyond the fifth are dropped. "Open|Opens a file||More" gives
    // four parts: header "Open", the body, an empty footer and the detail text "More". itemCount
    // must not exceed the number of labels.
    const int used = qMin(parts.size(), d->itemCount);
    for (int i = 0; i < used; ++i)
        d->items[i]->setText(parts.at(i));
    bool body = false;
    // One non-empty part after the header is enough for the full layout, even if it is only a
    // detail text. "Open||" has none and stays a plain title.
    for (int i = 1; i < used; ++i)
        body = body || !parts.at(i).isEmpty();
    if (body) {
        d->titleOnly = false;
        d->items[Header]->setWordWrap(false);
        d->items[Body]->show();
        d->items[Footer]->show();
        d->separatorStrip->show();
        d->separatorStrip->setContentsMargins(0, 0, 0, 0);
    }
    if (!d->icon.isNull() && s_iconVisible)
        d->iconLabel->show();
    if (d->titleOnly) {
        // A short one-line tip does not wrap early.
        QLabel* header = d->items[Header];
        // With the maximum of 386 set in initUi the limit is 386 * 2 / 3 = 257 pixels in integer
        // arithmetic, so a text 256 pixels wide stays on one line.
        if (header->fontMetrics().horizontalAdvance(header->text()) < header->maximumWidth() * 2 / 3)
            header->setWordWrap(false);
    } else {
        headerFont.setWeight(75);
        d->items[Header]->setFont(headerFont);
        const QString detailText = used > DetailText ? parts.at(DetailText) : QString();
        const QString picture = used > DetailPicture ? parts.at(DetailPicture) : QString();
        // Depends on the strings alone. A path that fails to load still starts the delay, but
        // detailKind stays DetailNone and showDetails leaves the picture label hidden.
        d->hasDetails = !detailText.isEmpty() || !picture.isEmpty();
        d->detailKind = DetailNone;
        // The suffix test is case-sensitive: a path ending in ".PNG" matches no branch and gives
        // no picture.
        if (picture.endsWith(QLatin1String(".png")) || picture.endsWith(QLatin1String(".jpg"))) {
            const QPixmap pixmap(picture);
            if (!pixmap.isNull()) {
                d->items[DetailPicture]->setPixmap(pixmap);
                d->detailKind = DetailImage;
            }
        } else if (picture.endsWith(QLatin1String(".gif"))) {
            // Opened here but started in showDetails, so the animation does not run while its
            // label is hidden.
            d->movie = new QMovie(picture, QByteArray(), d);
            if (d->movie->isValid()) {
                d->items[DetailPicture]->setMovie(d->movie);
                d->items[DetailPicture]->setScaledContents(true);
                d->detailKind = DetailMovie;
            } else {
                delete d->movie;
                d->movie = nullptr;
            }
        }
        if (d->hasDetails)
            d->detailTimer->start(d->detailTime);
    }
    // adjustSize limits a top-level window to two thirds of the screen; the resize then applies
    // the full size hint. The size has to be settled here because placeTip calculates with width()
    // and height().
    adjustSize();
    resize(sizeHint());
}

// Runs once when the detail delay ends. The labels were filled by updateContent, so this only
// reveals them and lets the tip grow without placing it again.
void HWMRibbonToolTip::showDetails()
{
    m_d->detailTimer->stop();
    if (m_d->items.size() < 5)
        return;
    if (!m_d->items[DetailText]->text().isEmpty())
        m_d->items[DetailText]->show();
    if (m_d->detailKind != DetailNone) {
        m_d->items[DetailPicture]->show();
        // Puts 10 pixels between the picture and the separator line; updateContent sets the margin
        // back to 0 for the next text.
        m_d->separatorStrip->setContentsMargins(0, 10, 0, 0);
        if (m_d->detailKind == DetailMovie && m_d->movie)
            m_d->movie->start();
    }
    adjustSize();
}

// A changed title is stored directly and laid out at once, then setText lays out the new text.
// Restarting the expire timer also cancels a pending hide.
void HWMRibbonToolTip::reuseTip(const QString& title, const QString& text)
{
    if (m_d->detailTimer->isActive()) {
        m_d->detailTimer->stop();
        m_d->hasDetails = false;
    }
    if (title != m_d->title) {
        m_d->title = title;
        updateContent();
    }
    setText(text);
    startExpireTimer(kExpireBase);
}

void HWMRibbonToolTip::restartExpireTimer(int msecs)
{
    startExpireTimer(msecs);
}

// The length is that of the raw text, with separators and picture path. With a base of 10000, a
// text of 250 characters stays 10000 + 40 * 150 = 16000 ms.
void HWMRibbonToolTip::startExpireTimer(int baseMsecs)
{
    // Long texts stay longer: 40 ms for every character beyond 100.
    m_d->expireInterval = baseMsecs + 40 * qMax(0, m_d->text.length() - 100);
    m_d->expireTimer.start(m_d->expireInterval, this);
    // Without this, a tip refilled during the hide delay would still be closed by the earlier
    // request.
    m_d->hideTimer.stop();
}

void HWMRibbonToolTip::setTipRect(QWidget* widget, const QRect& rect)
{
    if (!m_d->rect.isNull() && !widget) {
        qWarning("HWMRibbonToolTip::setTipRect: Cannot pass null widget if rect is set");
        return;
    }
    // Held by a QPointer, so it reads as null once the widget is destroyed. The rectangle is in
    // this widget's coordinates.
    m_d->widget = widget;
    m_d->rect = rect;
}

// The position decides only when several screens form one virtual desktop; otherwise, or if the
// point lies on no screen, the widget's screen is used and then the primary one.
int HWMRibbonToolTip::getTipScreen(const QPoint& pos, QWidget* widget)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = nullptr;
    if (QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->virtualSiblings().size() > 1)
        screen = QGuiApplication::screenAt(pos);
    if (!screen && widget)
        screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // indexOf gives -1 for a screen that is not in the list, which becomes 0. With no screens at
    // all 0 is still out of range, so placeTip checks the index.
    return qMax(0, screens.indexOf(screen));
}

// The tip's top-left corner goes to pos, flips to the other side if it would cross the right or
// bottom edge, and is then pushed inside. On a 1920 by 1080 screen at the origin, a 200 by 100 tip
// at (1800, 1040) moves to 1800 - 204 = 1596 and 1040 - 124 = 916.
void HWMRibbonToolTip::placeTip(const QPoint& pos, QWidget* widget)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int number = getTipScreen(pos, widget);
    const QRect s = number < screens.size() ? screens.at(number)->geometry() : QRect();
    QPoint p = pos;
    const int w = width();
    const int h = height();
    // QRect::right() is the last column inside the rectangle, so the edge to compare with is
    // right() + 1.
    if (p.x() + w > s.right() + 1)
        p.rx() -= w + 4;
    if (p.y() + h > s.bottom() + 1)
        p.ry() -= h + 24;
    if (p.y() < s.top())
        p.setY(s.top());
    if (p.x() + w > s.right() + 1)
        p.setX(s.right() + 1 - w);
    // Tested after the right edge, so a tip wider than the screen keeps its left side visible.
    if (p.x() < s.left())
        p.setX(s.left());
    if (p.y() + h > s.bottom() + 1)
        p.setY(s.bottom() + 1 - h);
    move(p);
}

// Takes the text before the title, the reverse of needNewTip. pos is in the widget's coordinates;
// with a null rectangle, moving within the same widget does not count as a change.
bool HWMRibbonToolTip::tipChanged(const QPoint& pos, const QString& text, const QString& title,
                                  QObject* object) const
{
    if (text != m_d->text || title != m_d->title || object != m_d->widget.data())
        return true;
    if (m_d->rect.isNull())
        return false;
    return !m_d->rect.contains(pos);
}

bool HWMRibbonToolTip::needNewTip(const QPoint& pos, const QString& title, const QString& text,
                                  const QIcon& icon, QWidget* widget)
{
    HWMRibbonToolTip* tip = s_instance;
    if (tip && tip->isVisible()) {
        // An empty text is a request to hide. A running hide timer is left alone, so repeated
        // calls do not put off the close.
        if (text.isEmpty()) {
            if (!tip->m_d->hideTimer.isActive())
                tip->m_d->hideTimer.start(kHideDelay, tip);
            return false;
        }
        if (!tip->fadingOut()) {
            const QPoint local = widget ? widget->mapFromGlobal(pos) : pos;
            // Same text, title and widget: the tip stays as it is and its timers run on.
            if (!tip->tipChanged(local, text, title, widget))
                return false;
            // The order matters: the icon is read by the layout in reuseTip, and the placement
            // needs the size which that layout produces.
            tip->setIcon(shownIcon(icon));
            tip->reuseTip(title, text);
            tip->setTipRect(widget, QRect());
            tip->placeTip(pos, widget);
            return false;
        }
    }
    return !text.isEmpty();
}

// Shows the tip that was constructed last and does nothing if there is none. It is placed before
// it is shown, so it does not appear at an old position first.
void HWMRibbonToolTip::showTip(const QPoint& pos, QWidget* widget)
{
    HWMRibbonToolTip* tip = s_instance;
    if (!tip)
        return;
    tip->setTipRect(widget, QRect());
    tip->placeTip(pos, widget);
    tip->setObjectName(QStringLiteral("qtntooltip_label"));
    tip->show();
}

void HWMRibbonToolTip::hideTip()
{
    if (!m_d->hideTimer.isActive())
        m_d->hideTimer.start(kHideDelay, this);
}

void HWMRibbonToolTip::hideToolTip()
{
    if (s_instance)
        s_instance->hideTip();
}

void HWMRibbonToolTip::closeToolTip()
{
    closeAndDeleteLater();
}

// Timers and filter are stopped first, so they cannot call back into the tip while it waits for
// deletion. The deletion is deferred because the tip's own timerEvent and eventFilter call this. A
// second call before the deletion does no harm, since each step can be repeated.
void HWMRibbonToolTip::closeAndDeleteLater()
{
    m_d->hideTimer.stop();
    m_d->expireTimer.stop();
    m_d->detailTimer->stop();
    if (qApp)
        qApp->removeEventFilter(this);
    close();
    deleteLater();
}

bool HWMRibbonToolTip::fadingOut() const
{
    return m_d->fading;
}

void HWMRibbonToolTip::setShowDetailTime(int msecs)
{
    m_d->detailTime = msecs;
}

QWidget* HWMRibbonToolTip::getWidgetItem(ItemsType type) const
{
    // Before initUi the list is empty, and the size check turns the request into a null pointer.
    if (type >= Header && type <= DetailPicture)
        return type < m_d->items.size() ? m_d->items.at(type) : nullptr;
    if (type == IconLabel)
        return m_d->iconLabel;
    if (type == SeparatorStrip)
        return m_d->separatorStrip;
    return nullptr;
}

void HWMRibbonToolTip::timerEvent(QTimerEvent* event)
{
    // A stopped QBasicTimer reports id 0, which no running timer has, so only an active timer can
    // match.
    if (event->timerId() == m_d->hideTimer.timerId() || event->timerId() == m_d->expireTimer.timerId()) {
        closeAndDeleteLater();
        return;
    }
    QFrame::timerEvent(event);
}

// Sees the events of the whole application and returns false throughout, so the watched objects
// still receive them. Presses, wheel and focus changes close the tip at once, while Leave only
// starts the hide delay.
bool HWMRibbonToolTip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Wheel:
        closeAndDeleteLater();
        break;
    case QEvent::MouseMove:
        // Only moves over the tip's own widget count, and a null rectangle turns the test off.
        if (watched == m_d->widget.data() && !m_d->rect.isNull() &&
            !m_d->rect.contains(static_cast<QMouseEvent*>(event)->pos()))
            hideTip();
        break;
    case QEvent::Leave:
        hideTip();
        break;
    default:
        break;
    }
    return false;
}

void HWMRibbonToolTip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_d->rect.isNull()) {
        QPoint pos = event->globalPos();
        // The rectangle is stored in the widget's coordinates, so the position over the tip goes
        // through global ones.
        if (m_d->widget)
            pos = m_d->widget->mapFromGlobal(pos);
        if (!m_d->rect.contains(pos))
            hideTip();
    }
    QFrame::mouseMoveEvent(event);
}

void HWMRibbonToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.setPen(QColor(QStringLiteral("#767676")));
    // A one-pixel outline reaches one pixel past the QRect it is given, hence the - 1. For a width
    // of 100 the lines fall on columns 0 and 99, and the fill covers 1 to 98.
    painter.drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
    painter.fillRect(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1)),
                     QColor(QStringLiteral("#FCFCFC")));
}

void HWMRibbonToolTip::resizeEvent(QResizeEvent* event)
{
    QStyleHintReturnMask mask;
    QStyleOption option;
    option.initFrom(this);
    // A style with shaped tips answers with a mask region, which depends on the size and is
    // therefore fetched at every resize.
    if (style()->styleHint(QStyle::SH_ToolTip_Mask, &option, this, &mask))
        setMask(mask.region);
    QFrame::resizeEvent(event);
}
