/*
 * Shows a numbered list of recent files and turns mouse and key input into open and remove
 * requests. setMaxFileCount() must first create a pool of hidden actions;
 * updateRecentFileActions() then fills them from the paths, and updateGeometries() gives each
 * visible one a rectangle. Painting, hit testing and key selection read those rectangles by the
 * same index as the actions, and an empty rectangle means that the entry takes no part. Hovering
 * or the arrow keys choose the current entry, and results leave through the openRecentFile and
 * deleteRecentFile signals.
 */
#include "HWMRibbonPageSystemRecentFileList.h"

#include "RibbonStyleElements.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {
constexpr int kEntryTopInset = 10;
constexpr int kEntryRight = 323;
constexpr int kEntryTextWidth = 291; // the entry's width less its icon column
// The remove picture sits in the top-right corner of a missing file's entry.
constexpr int kRemoveWidth = 19;
constexpr int kRemoveHeight = 8;

// Returns the upper-cased character after the first single '&', or a null QChar if there is none.
// A doubled '&&' is a literal ampersand and is stepped over as a pair: "R&&D &x" gives 'X', not
// 'D'.
QChar mnemonicOf(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toUpper();
        ++i;
    }
    return QChar();
}
} // namespace

HWMRibbonPageSystemRecentFileList::HWMRibbonPageSystemRecentFileList(const QString& caption, QWidget* parent)
    : HarloRibbon::RibbonPageSystemRecentFileList(caption, parent)
{
    if (caption.isEmpty())
        setWindowTitle(tr("Recent Documents"));
    setMinimumWidth(kWidth);
    // Without tracking, move events arrive only while a button is held, and hovering would not set
    // the current entry.
    setAttribute(Qt::WA_MouseTracking);
}

HWMRibbonPageSystemRecentFileList::~HWMRibbonPageSystemRecentFileList() = default;

QSize HWMRibbonPageSystemRecentFileList::sizeHint() const
{
    // The height is the caption band alone. updateGeometries() starts the first entry at this
    // height, so counting the entries here would push them down; their full extent is in
    // contentHeight().
    return QSize(kWidth, kCaptionHeight);
}

int HWMRibbonPageSystemRecentFileList::contentHeight() const
{
    return m_contentHeight;
}

int HWMRibbonPageSystemRecentFileList::fileCount() const
{
    return m_actions.size();
}

QAction* HWMRibbonPageSystemRecentFileList::currentAction() const
{
    return m_current.data();
}

void HWMRibbonPageSystemRecentFileList::setSuffixIcon(const QString& suffix, const QString& iconPath)
{
    // The key is the bare suffix, as the lookup uses QFileInfo::suffix(): "docx", not ".docx". A
    // new icon shows at the next updateRecentFileActions().
    if (!suffix.isEmpty() && !iconPath.isEmpty())
        m_suffixIcons.insert(suffix.toLower(), iconPath);
}

void HWMRibbonPageSystemRecentFileList::setRightButtonOpens(bool opens)
{
    m_rightButtonOpens = opens;
}

QRect HWMRibbonPageSystemRecentFileList::entryRect(int index) const
{
    return index >= 0 && index < m_rects.size() ? m_rects.at(index) : QRect();
}

// Rebuilds the pool of actions, which caps how many files can be shown. A count outside 0 to
// kMaxEntries is ignored and the old pool stays. New actions remain hidden until
// updateRecentFileActions() fills them.
void HWMRibbonPageSystemRecentFileList::setMaxFileCount(int count)
{
    if (count < 0 || count > kMaxEntries)
        return;
    // Done while the old actions still exist, since setCurrent() looks the current one up in
    // m_actions to repaint it.
    setCurrent(nullptr);
    for (QAction* action : qAsConst(m_actions)) {
        removeAction(action);
        delete action;
    }
    m_actions.clear();
    for (int i = 0; i < count; ++i) {
        auto* action = new QAction(this);
        action->setVisible(false);
        addAction(action);
        m_actions.append(action);
    }
    m_geometryDirty = true;
    updateGeometries();
}

void HWMRibbonPageSystemRecentFileList::updateRecentFileActions(const QStringList& files)
{
    if (m_actions.isEmpty())
        return;
    m_files = files;
    // With 12 files and 10 actions, 10 are shown, yet m_files keeps all 12.
    const int shown = qMin(files.size(), m_actions.size());
    for (int i = 0; i < shown; ++i) {
        const QString& path = files.at(i);
        QAction* entry = m_actions.at(i);
        // The file name goes in with the last arg(), so a '%1' inside the name is not replaced.
        // Entry 0 with "plan.docx" becomes "&1 plan.docx", which makes the digit its mnemonic.
        entry->setText(tr("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        // A file that came back is enabled again, so a reused entry never keeps an old state.
        entry->setEnabled(QFile::exists(path));
        const QString iconPath = m_suffixIcons.value(QFileInfo(path).suffix().toLower());
        entry->setIcon(!iconPath.isEmpty() ? QIcon(iconPath)
                                           : QIcon(style()->standardPixmap(
                                                 QStyle::StandardPixmap(SP_RecentFile), nullptr, this)));
        entry->setData(path);
        entry->setVisible(true);
        // Hook for subclasses: it runs after the entry is filled and before it is measured, so a
        // changed text or icon still reaches the layout.
        fileActionUpdated(path, entry);
    }
    for (int i = shown; i < m_actions.size(); ++i)
        m_actions.at(i)->setVisible(false);
    m_geometryDirty = true;
    updateGeometries();
    update();
}

void HWMRibbonPageSystemRecentFileList::fileActionUpdated(const QString&, QAction*) {}

// Stacks the visible entries below the caption band and records one rectangle per action, left
// null for hidden ones. It does nothing unless m_geometryDirty is set, so code that changes the
// actions must set the flag first. With two entries 30 pixels high, the tops are 27 and 57 and
// m_contentHeight becomes 87.
void HWMRibbonPageSystemRecentFileList::updateGeometries()
{
    if (!m_geometryDirty)
        return;
    ensurePolished();
    m_rects = QVector<QRect>(m_actions.size());
    const int hm = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int vm = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
    const int pw = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int usable = sizeHint().width() - pw - vm;
    int lastVisible = -1;
    for (int i = 0; i < m_actions.size(); ++i)
        if (m_actions.at(i)->isVisible())
            lastVisible = i;
    int y = sizeHint().height();
    for (int i = 0; i <= lastVisible; ++i) {
        QAction* action = m_actions.at(i);
        if (!action->isVisible())
            continue;
        QStyleOptionMenuItem option;
        initEntryOption(&option, action);
        const QRect text =
            fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic | Qt::TextSingleLine, action->text());
        const QSize content(text.width(), qMax(fontMetrics().height(), option.fontMetrics.height()));
        const QSize size = style()->sizeFromContents(QStyle::CT_MenuItem, &option, content, this);
        if (size.width() <= 0 || size.height() <= 0)
            continue;
        m_rects[i] = QRect(hm + pw, y, usable, size.height());
        y += size.height();
    }
    m_contentHeight = y;
    m_geometryDirty = false;
}

// Fills the style option used both to measure and to paint an entry, so the two agree on font,
// icon and state. The rectangle set here is the whole list; paintEntries() replaces it with the
// entry's own.
void HWMRibbonPageSystemRecentFileList::initEntryOption(QStyleOptionMenuItem* option,
                                                        const QAction* action) const
{
    option->initFrom(this);
    option->palette = palette();
    if (!isEnabled() || !action->isEnabled())
        option->palette.setCurrentColorGroup(QPalette::Disabled);
    if (isEnabled() && action->isEnabled())
        option->state |= QStyle::State_Enabled;
    else
        option->state &= ~QStyle::State_Enabled;
    option->font = action->font().resolve(font());
    option->fontMetrics = QFontMetrics(option->font);
    if (action == m_current) {
        option->state |= QStyle::State_Selected;
        if (m_pressed)
            option->state |= QStyle::State_Sunken;
    }
    option->menuHasCheckableItems = m_hasCheckableItems;
    if (!action->isCheckable()) {
        option->checkType = QStyleOptionMenuItem::NotCheckable;
    } else {
        option->checkType = action->actionGroup() && action->actionGroup()->isExclusive()
                                ? QStyleOptionMenuItem::Exclusive
                                : QStyleOptionMenuItem::NonExclusive;
        option->checked = action->isChecked();
    }
    option->menuItemType = QStyleOptionMenuItem::Normal;
    if (action->isIconVisibleInMenu())
        option->icon = action->icon();
    QString text = action->text();
    if (!text.contains(QLatin1Char('\t')) && !action->shortcut().isEmpty())
        text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    option->text = text;
    option->tabWidth = 0;
    option->maxIconWidth = 0;
    option->rect = rect();
}

int HWMRibbonPageSystemRecentFileList::indexAt(const QPoint& pos) const
{
    for (int i = 0; i < m_rects.size(); ++i)
        if (!m_rects.at(i).isEmpty() && m_rects.at(i).contains(pos))
            return i;
    return -1;
}

// Repaints just the entry that loses the highlight and the one that gains it. The old index has to
// be taken before m_current changes.
void HWMRibbonPageSystemRecentFileList::setCurrent(QAction* action)
{
    if (action == m_current)
        return;
    const int old = m_actions.indexOf(m_current.data());
    m_current = action;
    if (old >= 0)
        update(entryRect(old));
    if (action)
        update(entryRect(m_actions.indexOf(action)));
}

void HWMRibbonPageSystemRecentFileList::open(QAction* action)
{
    if (!action)
        return;
    // The path is copied first, so a slot that refills the list cannot change it midway. The
    // parent is hidden before the signal, so directly connected slots run with the popup already
    // closed.
    const QString file = action->data().toString();
    if (parentWidget())
        parentWidget()->hide();
    emit openRecentFile(file);
}

// Removes the entry if the point lies on its remove corner, and reports whether it did. Only a
// disabled entry qualifies. For a rectangle with right edge 329 and top 27, the corner is x from
// 310 and y up to 35. An index of -1 yields a null action and returns false.
bool HWMRibbonPageSystemRecentFileList::removeAt(int index, const QPoint& pos)
{
    QAction* action = m_actions.value(index);
    const QRect r = entryRect(index);
    if (!action || action->isEnabled() || pos.x() < r.right() - kRemoveWidth ||
        pos.y() > r.top() + kRemoveHeight)
        return false;
    const QString file = action->data().toString();
    m_actions.removeAt(index);
    action->setVisible(false); // stays a child of the list, neither painted nor counted
    // Entry i shows m_files[i], so both lists drop the same index to stay in step.
    if (index < m_files.size())
        m_files.removeAt(index);
    // With no current entry, the release of the same click does not open the entry that moved up
    // under the pointer, unless the mouse moves first.
    if (action == m_current)
        m_current = nullptr;
    m_geometryDirty = true;
    updateGeometries();
    emit deleteRecentFile(file);
    update();
    return true;
}

void HWMRibbonPageSystemRecentFileList::mousePressEvent(QMouseEvent* event)
{
    if (removeAt(indexAt(event->pos()), event->pos())) {
        event->accept();
        return;
    }
    m_pressed = m_current && indexAt(event->pos()) == m_actions.indexOf(m_current.data());
    if (m_pressed)
        update(entryRect(m_actions.indexOf(m_current.data())));
    HarloRibbon::RibbonPageSystemRecentFileList::mousePressEvent(event);
}

void HWMRibbonPageSystemRecentFileList::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    const int index = indexAt(event->pos());
    const bool opens =
        event->button() == Qt::LeftButton || (event->button() == Qt::RightButton && m_rightButtonOpens);
    // The entry under the pointer at release must also be the current one. Dragging to empty space
    // clears m_current and so cancels.
    if (m_current && index >= 0 && m_actions.at(index) == m_current && opens) {
        open(m_current);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void HWMRibbonPageSystemRecentFileList::mouseMoveEvent(QMouseEvent* event)
{
    if (!isVisible())
        return;
    const int index = indexAt(event->pos());
    setCurrent(index >= 0 ? m_actions.at(index) : nullptr);
}

void HWMRibbonPageSystemRecentFileList::leaveEvent(QEvent*)
{
    setCurrent(nullptr);
    // With focus on the popup, later keys reach its key handler, which can pass them on to this
    // list.
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

bool HWMRibbonPageSystemRecentFileList::selectable(int index) const
{
    QAction* action = m_actions.value(index);
    if (!action || entryRect(index).isEmpty() || action->isSeparator())
        return false;
    // The arrow keys can reach a disabled entry only if the style allows a disabled item to be
    // active.
    return action->isEnabled() || style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, this);
}

// Walks from the given index in steps of 1 or -1 to the next selectable entry. If the style wraps,
// the index re-enters at the other end: with 5 actions, 4 + 1 gives (5 + 5) % 5 = 0, and 0 - 1
// gives (-1 + 5) % 5 = 4. Returns null on getting back to the start or, without wrapping, on
// running off an end.
QAction* HWMRibbonPageSystemRecentFileList::nextSelectable(int from, int step) const
{
    const int n = m_actions.size();
    if (n == 0)
        return nullptr;
    const bool wrap = style()->styleHint(QStyle::SH_Menu_SelectionWrap, nullptr, this);
    int i = from;
    for (int tries = 0; tries < n; ++tries) {
        i += step;
        if (i < 0 || i >= n) {
            if (!wrap)
                return nullptr;
            i = (i + n) % n;
        }
        if (i == from)
            return nullptr;
        if (selectable(i))
            return m_actions.at(i);
    }
    return nullptr;
}

// Opens an entry only when its mnemonic is unique. With ten entries, "&1 ..." and "&10 ..." both
// answer to '1', so that key opens neither but still counts as handled. The caller must make sure
// that the event's text is not empty.
bool HWMRibbonPageSystemRecentFileList::openByMnemonic(QKeyEvent* event)
{
    const QChar typed = event->text().at(0).toUpper();
    QAction* match = nullptr;
    int matches = 0;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (entryRect(i).isEmpty() || mnemonicOf(m_actions.at(i)->text()) != typed)
            continue;
        match = m_actions.at(i);
        ++matches;
    }
    if (matches == 1 && !match->menu())
        open(match);
    return matches > 0;
}

void HWMRibbonPageSystemRecentFileList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        open(m_current);
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        // With no current entry the search starts just outside the list: Down from -1 tries index
        // 0 first, Up from size() tries the last. That search does not wrap.
        const int from = m_current ? m_actions.indexOf(m_current.data()) : (step > 0 ? -1 : m_actions.size());
        QAction* next = nullptr;
        if (m_current) {
            next = nextSelectable(from, step);
        } else {
            for (int i = from + step; i >= 0 && i < m_actions.size() && !next; i += step)
                if (selectable(i))
                    next = m_actions.at(i);
        }
        if (next)
            setCurrent(next);
        event->accept();
        return;
    }
    default:
        break;
    }
    // Digits from the numeric keypad carry KeypadModifier; dropping it lets them work as
    // mnemonics. Ctrl and Meta combinations are left out.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain =
        modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::AltModifier;
    if (plain && event->text().size() == 1 && openByMnemonic(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void HWMRibbonPageSystemRecentFileList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Entry rectangles do not depend on the widget's size, so this lays out only if a change is
    // still pending.
    updateGeometries();
}

// Files may have come or gone while the popup was closed: checked each time it opens, never while painting.
void HWMRibbonPageSystemRecentFileList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_files.isEmpty())
        updateRecentFileActions(m_files);
}

void HWMRibbonPageSystemRecentFileList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QFont previous = painter.font();
    QFont caption(QStringLiteral("Microsoft YaHei"));
    caption.setWeight(75);
    painter.setFont(caption);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(QStringLiteral("#2C80E2")));
    const QRect r = rect();
    painter.fillRect(r, QColor(QStringLiteral("#FFFFFF")));
    style()->drawItemText(&painter, QRect(QPoint(r.left() + 14, r.top()), QSize(r.right(), r.bottom())),
                          Qt::AlignTop | Qt::TextSingleLine, palette, isEnabled(), windowTitle(),
                          QPalette::WindowText);
    // paintEntries() elides with this painter's font metrics, so the caption font must not stay
    // set.
    painter.setFont(previous);
    painter.setPen(QColor(QStringLiteral("#C8C8C8")));
    const int y = r.top() + kCaptionHeight - 3;
    painter.drawLine(r.left() + 6, y, r.right() - 9, y);
    paintEntries(event, &painter);
}

void HWMRibbonPageSystemRecentFileList::paintEntries(QPaintEvent* event, QPainter* painter)
{
    const QColor text(
        QRgb(style()->styleHint(HarloRibbon::StyleElement::SH_RibbonGroupClientText, nullptr, this)));
    for (int i = 0; i < m_rects.size() && i < m_actions.size(); ++i) {
        const QRect r = m_rects.at(i);
        if (r.isEmpty() || !event->rect().intersects(r))
            continue;
        painter->setClipRect(r);
        QStyleOptionMenuItem option;
        initEntryOption(&option, m_actions.at(i));
        option.rect = r;
        option.rect.setTop(r.top() + kEntryTopInset);
        option.rect.setRight(r.left() + kEntryRight);
        option.palette.setColor(QPalette::WindowText, text);
        option.text = painter->fontMetrics().elidedText(option.text, Qt::ElideRight, kEntryTextWidth);
        style()->drawControl(QStyle::CE_MenuItem, &option, painter, this);
        // Requested for each painted entry; the option tells the style whether the entry is
        // enabled.
        style()->drawPrimitive(QStyle::PrimitiveElement(PE_RecentFileRemove), &option, painter, this);
    }
    painter->setClipping(false);
}
