/*
 * Keeps a fixed set of QAction slots and shows the recent files in them, one row per visible
 * action. setSize creates the slots empty and hidden, and updateRecentFileActions then fills as
 * many as there are files. Painting and mouse hits both go through entryRect, so what is drawn and
 * what is clicked agree. Mouse and keyboard share m_current as the highlighted entry, and every
 * choice ends in open.
 */
#include "RibbonPageSystemRecentFileList.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace HarloRibbon {

namespace {
constexpr int kMaxEntries = 20;
} // namespace

RibbonPageSystemRecentFileList::RibbonPageSystemRecentFileList(const QString& caption, QWidget* parent)
    : RibbonPageSystemPopupListCaption(caption, parent)
{
    // Without tracking, move events would come only while a button is held, and hovering would not
    // highlight an entry.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSize(9);
}

// A size outside 0 to 20 is ignored and the old entries stay. Otherwise all entries are replaced
// by empty hidden ones, so updateRecentFileActions has to be called again to show files. m_current
// is a QPointer and turns null when its entry is deleted here.
void RibbonPageSystemRecentFileList::setSize(int size)
{
    if (size < 0 || size > kMaxEntries)
        return;
    for (QAction* entry : qAsConst(m_entries)) {
        removeAction(entry);
        delete entry;
    }
    m_entries.clear();
    for (int i = 0; i < size; ++i) {
        auto* entry = new QAction(this);
        entry->setVisible(false);
        m_entries.append(entry);
        addAction(entry);
    }
    updateGeometry();
    update();
}

void RibbonPageSystemRecentFileList::updateRecentFileActions(const QStringList& files)
{
    // With 9 entries and 3 files, the first 3 are filled and the other 6 hidden; with 12 files,
    // the last 3 are left out.
    const int shown = qMin(files.size(), m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        QAction* entry = m_entries.at(i);
        if (i >= shown) {
            entry->setVisible(false);
            continue;
        }
        // The file name is put in last, so a "%1" inside it is not taken for a placeholder.
        entry->setText(tr("&%1 %2").arg(i + 1).arg(QFileInfo(files.at(i)).fileName()));
        entry->setData(files.at(i));
        entry->setToolTip(files.at(i));
        entry->setVisible(true);
    }
    updateGeometry();
    update();
}

int RibbonPageSystemRecentFileList::entryHeight() const
{
    return fontMetrics().height() + 10;
}

// Returns an empty rectangle for a bad index or a hidden entry, which painting and hit testing
// rely on to skip it. With a font height of 15 the caption is 27 and a row 25 high, so the third
// visible entry starts at 27 + 2 + 50 = 79.
QRect RibbonPageSystemRecentFileList::entryRect(int index) const
{
    if (index < 0 || index >= m_entries.size() || !m_entries.at(index)->isVisible())
        return QRect();
    int y = captionHeight() + 2;
    for (int i = 0; i < index; ++i) {
        if (m_entries.at(i)->isVisible())
            y += entryHeight();
    }
    return QRect(2, y, width() - 4, entryHeight());
}

int RibbonPageSystemRecentFileList::entryAt(const QPoint& pos) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (entryRect(i).contains(pos))
            return i;
    }
    return -1;
}

QSize RibbonPageSystemRecentFileList::sizeHint() const
{
    int visible = 0;
    int width = RibbonPageSystemPopupListCaption::sizeHint().width();
    for (QAction* entry : m_entries) {
        if (!entry->isVisible())
            continue;
        ++visible;
        width = qMax(width, fontMetrics().horizontalAdvance(entry->text()) + 40);
    }
    // The 4 pixels are the gap of 2 above the first row and 2 below the last.
    return QSize(qMin(qMax(width, 300), 480), captionHeight() + 4 + visible * entryHeight());
}

void RibbonPageSystemRecentFileList::setCurrent(QAction* action)
{
    if (m_current == action)
        return;
    m_current = action;
    update();
}

void RibbonPageSystemRecentFileList::open(QAction* action)
{
    if (!action || !action->isVisible())
        return;
    // The path is copied before the trigger, since a slot connected to the action may refill or
    // rebuild the entries.
    const QString file = action->data().toString();
    action->trigger();
    emit openRecentFile(file);
    // The popup that shows the list closes with the choice.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // The menu test comes before the window test because a popup menu is itself a window.
        if (qobject_cast<QMenu*>(w)) {
            w->hide();
            break;
        }
        if (w->isWindow())
            break;
    }
}

void RibbonPageSystemRecentFileList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    paintCaption(painter);
    for (int i = 0; i < m_entries.size(); ++i) {
        QAction* entry = m_entries.at(i);
        const QRect r = entryRect(i);
        if (r.isEmpty())
            continue;
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.rect = r;
        option.text = fontMetrics().elidedText(entry->text(), Qt::ElideRight, r.width() - 24);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        option.maxIconWidth = 0;
        option.tabWidth = 0;
        // initFrom copies the state of the whole list, so the hover flag is dropped and the
        // enabled flag is set from the entry; otherwise every row would look hovered at once.
        option.state &= ~QStyle::State_MouseOver;
        if (entry->isEnabled())
            option.state |= QStyle::State_Enabled;
        else
            option.state &= ~QStyle::State_Enabled;
        if (entry == m_current) {
            option.state |= QStyle::State_Selected;
            if (m_pressed)
                option.state |= QStyle::State_Sunken;
        }
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }
}

void RibbonPageSystemRecentFileList::mouseMoveEvent(QMouseEvent* event)
{
    const int index = entryAt(event->pos());
    setCurrent(index >= 0 ? m_entries.at(index) : nullptr);
}

void RibbonPageSystemRecentFileList::mousePressEvent(QMouseEvent* event)
{
    const int index = entryAt(event->pos());
    if (index < 0) {
        RibbonPageSystemPopupListCaption::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    setCurrent(m_entries.at(index));
    update();
    event->accept();
}

void RibbonPageSystemRecentFileList::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    const int index = entryAt(event->pos());
    // The highlight follows the mouse during a drag, so the entry under the pointer at release is
    // opened, not necessarily the one first pressed.
    if (wasPressed && index >= 0 && m_entries.at(index) == m_current && event->button() == Qt::LeftButton) {
        event->accept();
        open(m_current);
        return;
    }
    update();
    RibbonPageSystemPopupListCaption::mouseReleaseEvent(event);
}

void RibbonPageSystemRecentFileList::leaveEvent(QEvent* event)
{
    RibbonPageSystemPopupListCaption::leaveEvent(event);
    setCurrent(nullptr);
}

void RibbonPageSystemRecentFileList::keyPressEvent(QKeyEvent* event)
{
    QList<QAction*> visible;
    for (QAction* entry : qAsConst(m_entries)) {
        if (entry->isVisible())
            visible.append(entry);
    }
    // This is -1 when nothing is highlighted; Down then starts at the first entry and Up at the
    // last.
    const int at = visible.indexOf(m_current);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        open(m_current);
        event->accept();
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (!visible.isEmpty()) {
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            // Adding the size keeps the remainder from going negative: with 3 entries, Up from the
            // first gives (0 - 1 + 3) % 3 = 2, and Down from the last gives (2 + 1 + 3) % 3 = 0.
            const int next =
                at < 0 ? (step > 0 ? 0 : visible.size() - 1) : (at + step + visible.size()) % visible.size();
            setCurrent(visible.at(next));
        }
        event->accept();
        return;
    default:
        break;
    }
    // An entry's number chooses it.
    const QString text = event->text();
    // One key is one digit, so only the first nine entries can be chosen this way; 0 matches none.
    if (text.size() == 1 && text.at(0).isDigit()) {
        const int number = text.toInt();
        if (number >= 1 && number <= visible.size()) {
            open(visible.at(number - 1));
            event->accept();
            return;
        }
    }
    event->ignore();
}

} // namespace HarloRibbon
