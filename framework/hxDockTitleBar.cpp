/*
 * Lays out one row of widgets and turns their clicks and the bar's mouse presses into signals of
 * the base interface. What shows is always worked out from stored requests: the button mask
 * combines with the pin flag, and the wanted visibility with the suppressed flag, so callers may
 * set either of a pair first. Mouse events are mostly left ignored, so the parent widget handles
 * them as well.
 */
#include "hxDockTitleBar.h"

#include "GIconWidget.h"
#include "GTextLabel.h"
#include "KVXFont.h"
#include "hxDockButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSpacerItem>

namespace {
// The translation context is the dock area's class name, so the texts of this bar have to be
// listed under that context in the translation files.
QString dockTr(const char* text)
{
    return QCoreApplication::translate("hxFrameDockArea", text);
}

const QSize kButtonSize(9, 9);
} // namespace

hxDockTitleBar::hxDockTitleBar(QWidget* parent)
    : IDockTitleBar(parent), m_spacer(new QWidget(this)), m_label(new GTextLabel(this)),
      m_icon(new GIconWidget(this)), m_close(new hxDockButton(this)), m_pin(new hxDockButton(this)),
      m_layout(new QHBoxLayout(this)),
      m_iconGap(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum))
{
    m_spacer->setObjectName("_spacer");
    // Takes all free width, which pushes the buttons to the right edge; titleArea() relies on its
    // right end.
    m_spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_label->setFont(KVXFont::defaultFont());
    m_icon->hide();
    m_close->setObjectName("dock_close");
    m_close->setFixedSize(kButtonSize);
    m_close->setToolTip(dockTr("Close"));
    m_pin->setObjectName("dock_pin");
    m_pin->setCheckable(true);
    m_pin->setFixedSize(kButtonSize);
    m_pin->setToolTip(dockTr("Pin Window"));
    m_pin->setCheckedToolTip(dockTr("Unpin Window"));

    m_layout->setContentsMargins(5, 0, 5, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(m_icon);
    m_layout->addItem(m_iconGap);
    m_layout->addWidget(m_label);
    m_layout->addWidget(m_spacer);
    m_layout->addSpacing(0);
    m_layout->addWidget(m_pin);
    m_layout->addWidget(m_close);

    setFixedHeight(24);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setProperty("heightlight", false);
    connect(m_close, &QPushButton::clicked, this, &IDockTitleBar::closeButtonClicked);
    connect(m_pin, &QPushButton::toggled, this, &IDockTitleBar::pinButtonToggled);
    // Brings the new buttons in line with the default mask.
    setButtons(m_mask);
}

hxDockTitleBar::~hxDockTitleBar() = default;

void hxDockTitleBar::updateTitleBar(QWidget*) {}

void hxDockTitleBar::setButtons(int mask)
{
    m_mask = mask;
    m_close->setVisible(mask & CloseButton);
    // The pin button needs both its mask bit and the flag. m_mask keeps the request, so
    // setPinEnabled(true) can bring the button back later.
    m_pin->setVisible((mask & PinButton) && m_pinEnabled);
}

QString hxDockTitleBar::title() const
{
    return m_label->text();
}

void hxDockTitleBar::setTitle(const QString& title)
{
    // An unchanged title returns early, so titleEdited is not sent for it.
    if (title == m_label->text())
        return;
    m_label->setText(title);
    emit titleEdited(title);
}

QLabel* hxDockTitleBar::titleLabel() const
{
    return m_label;
}

QIcon hxDockTitleBar::icon() const
{
    return m_icon->icon();
}

void hxDockTitleBar::setIcon(const QIcon& icon)
{
    m_icon->setIcon(icon);
    m_icon->setVisible(!icon.isNull());
    // The 4 pixel gap exists only beside an icon. changeSize() does not tell the layout, hence the
    // invalidate() after it.
    m_iconGap->changeSize(icon.isNull() ? 0 : 4, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_layout->invalidate();
}

QSize hxDockTitleBar::iconSize() const
{
    return m_icon->iconSize();
}

void hxDockTitleBar::setIconSize(const QSize& size)
{
    m_icon->setIconSize(size);
}

bool hxDockTitleBar::isPinned() const
{
    return m_pin->isChecked();
}

void hxDockTitleBar::setPinned(bool checked, bool silent)
{
    // Restores the earlier blocking state afterwards instead of simply unblocking.
    const bool blocked = m_pin->blockSignals(silent);
    m_pin->setChecked(checked);
    m_pin->blockSignals(blocked);
}

void hxDockTitleBar::setTitleBarSuppressed(bool suppressed)
{
    m_suppressed = suppressed;
    // Calls the base directly, because the override would overwrite m_wanted.
    QFrame::setVisible(!m_suppressed && m_wanted);
}

void hxDockTitleBar::setPinEnabled(bool enabled)
{
    m_pinEnabled = enabled;
    setButtons(m_mask);
}

void hxDockTitleBar::setVisible(bool visible)
{
    m_wanted = visible;
    // Hiding always goes through; showing a suppressed bar is only remembered.
    if (!visible || !m_suppressed)
        QFrame::setVisible(visible);
}

QRect hxDockTitleBar::titleArea() const
{
    // The bar without its edges and without the buttons right of the spacer.
    QRect area = rect().adjusted(5, 2, -5, -2);
    // The spacer is a child of the bar, so its geometry is already in the bar's coordinates.
    area.setRight(m_spacer->geometry().right());
    return area;
}

void hxDockTitleBar::mousePressEvent(QMouseEvent* event)
{
    // Set first, so a press outside the title area, or with another button, still reaches the
    // parent; only a right click on the title is consumed.
    event->ignore();
    emit clicked(this);
    if (!titleArea().contains(event->pos()))
        return;
    if (event->button() == Qt::RightButton) {
        emit rightClicked(event->globalPos());
        event->accept();
    } else if (event->button() == Qt::LeftButton) {
        // Left ignored: the dock item receives the press too and may start a drag.
        emit leftClicked();
    }
}

void hxDockTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}

void hxDockTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // An ignored move travels on to the parent, which can drag with it; accepting it ends the drag
    // here.
    if (m_dragable)
        event->ignore();
    else
        event->accept();
}
