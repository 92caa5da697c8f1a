// Text selection and the viewer's item tags.
#include "VNLPdfViewer.h"

#include "KVXPdfScence.h"
#include "VNLPdfCore.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QPen>

#include <algorithm>

namespace {

bool sameWord(const VNLPdfText& a, const VNLPdfText& b)
{
    // qFuzzyCompare is relative, so 0 would not match a value a rounding error away from it;
    // adding 1 to both sides avoids that. The index takes no part in the comparison.
    return qFuzzyCompare(a.rect.x() + 1, b.rect.x() + 1) && qFuzzyCompare(a.rect.y() + 1, b.rect.y() + 1) &&
           qFuzzyCompare(a.rect.width() + 1, b.rect.width() + 1) &&
           qFuzzyCompare(a.rect.height() + 1, b.rect.height() + 1) && a.text == b.text;
}

} // namespace

void VNLPdfViewer::setItemId(QGraphicsItem* item, int id)
{
    if (item)
        item->setData(0, id);
}

int VNLPdfViewer::itemId(const QGraphicsItem* item)
{
    // A slot that was never set is an invalid QVariant, whose toInt() is 0, so an untagged item
    // reads the same as a null one.
    return item ? item->data(0).toInt() : 0;
}

void VNLPdfViewer::removeItems(int kind)
{
    // items() returns its own list, so taking items out of the scene does not disturb the loop.
    // removeItem() hands ownership back, hence the delete.
    for (QGraphicsItem* item : m_scene->items()) {
        if (itemId(item) == kind && !item->parentItem()) {
            m_scene->removeItem(item);
            delete item;
        }
    }
    m_selectedWords.clear();
    m_selectedTexts.clear();
}

void VNLPdfViewer::addHighlight(const VNLPdfText& word, int pageIndex)
{
    const int top = layoutTop(pageIndex);
    auto* item = new QGraphicsRectItem(int(word.rect.x()), int(word.rect.y() + top + 1),
                                       int(word.rect.width()), int(word.rect.height()));
    QColor colour(200, 50, 100);
    colour.setAlphaF(0.4);
    item->setBrush(colour);
    item->setPen(Qt::NoPen);
    item->setZValue(20);
    item->setData(0, SelectionItem);
    // selectedText() rebuilds the words from slots 3 and 4, so the slot numbers must agree in both
    // methods.
    item->setData(3, word.text);
    item->setData(4, word.index);
    m_scene->addItem(item);
}

void VNLPdfViewer::selectArea(QRect rect, QPointF fromScene, QPointF toScene)
{
    const int p = currentPage() - 1;
    VNLPdfPage page = m_document.page(p);
    if (page.isEmpty())
        return;
    const int offset = layoutTop(p) - 9;
    // The view rectangle only decides whether there is an area at all; the area searched comes
    // from the two scene points.
    if (rect.right() < rect.left() || rect.bottom() < rect.top() || rect.isEmpty()) {
        closePage(page);
        return;
    }
    const int top = int(fromScene.y() - offset);
    const int height = int(toScene.y() - offset) - top;
    const QRectF area(fromScene.x(), top, toScene.x() - fromScene.x(), height);
    // A drag upwards gives a negative height: from 300 to 200 is -100, which normalized() turns
    // into top 200, height 100.
    const QList<VNLPdfText> words = page.texts(area.normalized());
    closePage(page);
    for (const VNLPdfText& word : words) {
        // A word already selected is skipped, so areas that overlap do not stack a second
        // highlight on it or repeat its text.
        const bool known = std::any_of(m_selectedWords.cbegin(), m_selectedWords.cend(),
                                       [&](const VNLPdfText& w) { return sameWord(w, word); });
        if (known)
            continue;
        m_selectedWords.append(word);
        m_selectedTexts.append(word.text);
        addHighlight(word, p);
    }
}

QString VNLPdfViewer::selectedText() const
{
    QList<VNLPdfText> words;
    for (QGraphicsItem* item : m_scene->items()) {
        auto* rect = dynamic_cast<QGraphicsRectItem*>(item);
        if (!rect || itemId(rect) != SelectionItem)
            continue;
        words.append({rect->data(4).toInt(), rect->rect(), rect->data(3).toString()});
    }
    if (words.isEmpty())
        return QString();
    // The scene lists items by stacking, not by reading order; the stored index restores the order
    // of the text.
    std::stable_sort(words.begin(), words.end(),
                     [](const VNLPdfText& a, const VNLPdfText& b) { return a.index < b.index; });
    QString text = words.first().text;
    for (int i = 1; i < words.size(); ++i) {
        const QRectF& a = words[i - 1].rect;
        const QRectF& b = words[i].rect;
        // Words share a line when their vertical spans meet. Spans 10-20 and 18-28 give 18 <= 20,
        // so a space; 10-20 and 22-32 give 22 <= 20, false, so a line break.
        const bool sameLine = std::max(a.top(), b.top()) <= std::min(a.bottom(), b.bottom());
        text += (sameLine ? QLatin1Char(' ') : QLatin1Char('\n')) + words[i].text;
    }
    return text;
}

int VNLPdfViewer::findText(int pageNo, const QString& text)
{
    // The old hits go before the check for empty text, so an empty search just clears them.
    removeItems(SearchHitItem);
    if (text.isEmpty())
        return 0;
    const int index = std::max(0, pageNo - 1);
    VNLPdfPage page = m_document.page(index);
    if (page.isEmpty())
        return 0;
    VNLPdfCore* core = VNLPdfCore::getInstance();
    void* textPage = core->fPDFTextLoadPage(page.handle());
    const double pageHeight = page.size().height();
    const int top = index < m_pageTops.size() ? m_pageTops[index] : 0;
    int hits = 0;
    void* search = core->fPDFTextFindStart(textPage, reinterpret_cast<const ushort*>(text.utf16()), 3, 0);
    while (search && core->fPDFTextFindNext(search)) {
        const int first = core->fPDFTextGetSchResultIndex(search);
        double left = 0, right = 0, bottom = 0, boxTop = 0;
        // With a page 842 high starting at 0, a box from bottom 688 to top 700 lands at y 842 -
        // 700 = 142, 12 high.
        core->fPDFTextGetCharBox(textPage, first, &left, &right, &bottom, &boxTop);
        // Engine boxes have their origin bottom left; the scene's is top left.
        auto* item = new QGraphicsRectItem(left, top + pageHeight - boxTop, right - left, boxTop - bottom);
        QColor colour(Qt::yellow);
        colour.setAlphaF(0.4);
        item->setBrush(colour);
        item->setPen(Qt::NoPen);
        item->setZValue(10);
        item->setData(0, SearchHitItem);
        m_scene->addItem(item);
        ++hits;
    }
    // Closed in reverse order of opening: the search uses the text page, which uses the page.
    core->fPDFTextFindClose(search);
    core->fPDFTextClosePage(textPage);
    closePage(page);
    return hits;
}
