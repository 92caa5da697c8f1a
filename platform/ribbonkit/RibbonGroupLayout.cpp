/*
 * Places the controls of a ribbon group and measures the width they need. sizeHint() and
 * setGeometry() both go through arrange(), the first as a dry run and the second moving the
 * widgets, so the measured and the real width follow the same rules. The measured size is kept
 * until invalidate() clears it, which is why the methods that change the item list end with that
 * call. The layout owns its items, while the group supplies the grouping and centering switches
 * and the area to fill.
 */
#include "RibbonGroupLayout.h"

#include "RibbonButton.h"
#include "RibbonGroup.h"
#include "RibbonGroupSeparator.h"
#include "RibbonMetrics.h"

#include <QWidget>

namespace HarloRibbon {

namespace {

constexpr int kSpacing = 2;
constexpr int kRows = 3;

struct Placed
{
    QLayoutItem* item;
    QRect rect;
};

} // namespace

RibbonGroupLayout::RibbonGroupLayout(RibbonGroup* group) : QLayout(group), m_group(group)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(kSpacing);
}

RibbonGroupLayout::~RibbonGroupLayout()
{
    qDeleteAll(m_items);
}

// An index outside the list is clamped to its nearest end. addChildWidget() makes the widget a
// child of the group, whose coordinates the placement uses.
void RibbonGroupLayout::insertControl(int index, QWidget* widget)
{
    addChildWidget(widget);
    auto* item = new QWidgetItemV2(widget);
    m_items.insert(qBound(0, index, m_items.size()), item);
    invalidate();
}

void RibbonGroupLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* RibbonGroupLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// Hands the item over to the caller, who must delete it: the destructor frees just the items still
// in the list.
QLayoutItem* RibbonGroupLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

void RibbonGroupLayout::invalidate()
{
    m_hint = QSize();
    QLayout::invalidate();
}

// Decides which items get a full-height column. With grouping on, a separator counts as small so
// that it stays within its row. Other widgets are judged by height: with rows of 22, a hint of 33
// is still small and 34 is large.
bool RibbonGroupLayout::isLarge(QLayoutItem* item, int rowHeight) const
{
    QWidget* widget = item->widget();
    if (auto* button = qobject_cast<RibbonButton*>(widget))
        return button->isLarge();
    if (qobject_cast<RibbonGroupSeparator*>(widget))
        return !m_group->isControlsGrouping();
    return item->sizeHint().height() > rowHeight * 3 / 2;
}

int RibbonGroupLayout::arrange(const QRect& area, bool apply) const
{
    const int rowHeight = RibbonMetrics::rowHeight(m_group);
    const bool grouping = m_group->isControlsGrouping();
    const bool centering = m_group->isControlsCentering();
    // Rectangles are collected first and applied at the end, because the centring shift depends on
    // the total width.
    QVector<Placed> placed;
    placed.reserve(m_items.size());
    int x = area.left();
    QList<QLayoutItem*> run; // small controls waiting to be placed

    // Each column is as wide as its widest control. With centering, two controls in an area 70
    // high get slots of 23 and start (70 - 46) / 2 = 12 below its top.
    auto flushColumns = [&]() {
        for (int start = 0; start < run.size(); start += kRows) {
            const int n = qMin(kRows, run.size() - start);
            int columnWidth = 0;
            for (int i = 0; i < n; ++i)
                columnWidth = qMax(columnWidth, run.at(start + i)->sizeHint().width());
            const int slot = area.height() / kRows;
            const int top = centering ? area.top() + (area.height() - n * slot) / 2 : area.top();
            for (int i = 0; i < n; ++i) {
                QLayoutItem* item = run.at(start + i);
                const int h = qMin(item->sizeHint().height(), slot);
                placed.append({item, QRect(x, top + i * slot + (slot - h) / 2, columnWidth, h)});
            }
            x += columnWidth + kSpacing;
        }
        run.clear();
    };
    auto flushRows = [&]() {
        // Two rows of balanced width, like a tool bar folded once.
        int total = 0;
        for (QLayoutItem* item : run)
            total += item->sizeHint().width();
        const int rows = run.size() > 1 ? 2 : 1;
        int split = run.size(), used = 0;
        for (int i = 0; i < run.size() && rows == 2; ++i) {
            used += run.at(i)->sizeHint().width();
            // The control that brings the row to half the total ends it: widths 30, 20 and 40 sum
            // to 90, and 50 * 2 passes that, so two go above and one below.
            if (used * 2 >= total) {
                split = i + 1;
                break;
            }
        }
        const int rowGap = 4;
        const int blockHeight = rows * rowHeight + (rows - 1) * rowGap;
        const int top = centering ? area.top() + (area.height() - blockHeight) / 2 : area.top();
        int widest = 0;
        for (int row = 0; row < rows; ++row) {
            int rx = x;
            const int from = row == 0 ? 0 : split;
            const int to = row == 0 ? split : run.size();
            for (int i = from; i < to; ++i) {
                const QSize hint = run.at(i)->sizeHint();
                const int y = top + row * (rowHeight + rowGap);
                placed.append({run.at(i), QRect(rx, y, hint.width(), rowHeight)});
                rx += hint.width();
            }
            widest = qMax(widest, rx - x);
        }
        x += widest + kSpacing;
        run.clear();
    };

    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        if (!isLarge(item, rowHeight)) {
            run.append(item);
            continue;
        }
        // The small controls that came earlier must be placed before this one, or they would land
        // to its right.
        grouping ? flushRows() : flushColumns();
        const int w = item->sizeHint().width();
        placed.append({item, QRect(x, area.top(), w, area.height())});
        x += w + kSpacing;
    }
    if (!run.isEmpty())
        grouping ? flushRows() : flushColumns();

    const int used = placed.isEmpty() ? 0 : x - kSpacing - area.left();
    if (apply) {
        // Centre the controls when the caption makes the group wider than they are.
        const int shift = used < area.width() ? (area.width() - used) / 2 : 0;
        for (const Placed& p : placed)
            p.item->setGeometry(p.rect.translated(shift, 0));
    }
    return used;
}

QSize RibbonGroupLayout::sizeHint() const
{
    if (!m_hint.isValid()) {
        const int height = RibbonMetrics::largeButtonHeight(m_group);
        // The area's width matters just for the centring shift, which a dry run skips, so a very
        // large one does.
        m_hint = QSize(arrange(QRect(0, 0, 100000, height), false), height);
    }
    return m_hint;
}

void RibbonGroupLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Uses the group's control area instead of rect, which keeps the controls off the caption
    // band.
    arrange(m_group->controlArea(), true);
}

} // namespace HarloRibbon
