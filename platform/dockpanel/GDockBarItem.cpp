/*
 * Shows a pinned item in an overlay that a checkable side-bar button opens and closes. The
 * button's toggled signal drives setOverlayOpen, which in turn sets the button's checked state, so
 * either one can start a change. The item stays a child of the overlay until takeItem's caller
 * gives it a new parent.
 */
#include "GDockBarItem.h"

#include "VNLDockItem.h"

#include <QBoxLayout>
#include <QToolButton>

GDockBarItem::GDockBarItem(VNLDockItem* item, QWidget* sideBar, QWidget* overlayParent)
    : QFrame(overlayParent), m_item(item), m_button(new QToolButton(sideBar))
{
    setObjectName("dock_overlay");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(item);
    m_button->setObjectName("dock_sidebutton");
    m_button->setText(item->title());
    m_button->setCheckable(true);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The area's bar layout ends in a stretch, so inserting at count minus one keeps the buttons
    // above it.
    if (auto* barLayout = qobject_cast<QBoxLayout*>(sideBar->layout()))
        barLayout->insertWidget(barLayout->count() - 1, m_button);
    connect(m_button, &QToolButton::toggled, this, &GDockBarItem::setOverlayOpen);
    QFrame::setVisible(false);
}

GDockBarItem::~GDockBarItem()
{
    // The button belongs to the side bar, not to this widget; the QPointer is null if the bar
    // destroyed it first.
    delete m_button;
}

VNLDockItem* GDockBarItem::takeItem()
{
    VNLDockItem* item = m_item;
    m_item = nullptr;
    if (item)
        layout()->removeWidget(item);
    return item;
}

void GDockBarItem::setBarVisible(bool visible)
{
    if (!m_button)
        return;
    m_button->setVisible(visible);
    if (!visible)
        setOverlayOpen(false);
}

bool GDockBarItem::isBarVisible() const
{
    return m_button && !m_button->isHidden();
}

void GDockBarItem::setOverlayOpen(bool open)
{
    if (open) {
        // The overlay covers a third of the area, next to the side bar.
        QWidget* host = parentWidget();
        QWidget* bar = m_button ? m_button->parentWidget() : nullptr;
        const int right = bar && bar->isVisible() ? bar->geometry().left() : host->width();
        // With a host 900 wide and the bar starting at 870, the overlay is 300 wide and starts at
        // 570.
        const int width = qMax(200, host->width() / 3);
        setGeometry(right - width, 0, width, host->height());
        raise();
    }
    QFrame::setVisible(open);
    // The comparison ends the loop between toggled and this method.
    if (m_button && m_button->isChecked() != open)
        m_button->setChecked(open);
}
