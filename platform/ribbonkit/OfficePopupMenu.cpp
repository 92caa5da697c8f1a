/*
 * A menu that keeps a child size grip, hidden at first, in its bottom-right corner and adds the
 * grip's height to its size hint while it is shown.
 */
#include "OfficePopupMenu.h"

#include <QSizeGrip>

namespace HarloRibbon {

OfficePopupMenu::OfficePopupMenu(QWidget* parent) : QMenu(parent)
{
    m_grip = new QSizeGrip(this);
    m_grip->hide();
}

OfficePopupMenu* OfficePopupMenu::createPopupMenu(QWidget* parent)
{
    return new OfficePopupMenu(parent);
}

void OfficePopupMenu::setGripVisible(bool visible)
{
    m_gripVisible = visible;
    m_grip->setVisible(visible);
    // The size hint depends on the flag set above, so a cached one must be dropped.
    updateGeometry();
}

QSize OfficePopupMenu::sizeHint() const
{
    QSize hint = QMenu::sizeHint();
    if (m_gripVisible)
        hint.rheight() += m_grip->sizeHint().height();
    return hint;
}

void OfficePopupMenu::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    const QSize grip = m_grip->sizeHint();
    m_grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
}

} // namespace HarloRibbon
