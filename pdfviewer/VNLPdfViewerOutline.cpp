// The document outline read into bookmarks and shown in the bookmark tree.
#include "VNLPdfViewer.h"

#include "VNLBookMarkTree.h"
#include "VNLPdfBookMark.h"
#include "VNLPdfCore.h"

#include <QTreeView>

namespace {
// No title of a real outline comes near this; a larger size is a broken entry.
constexpr unsigned kMaxTitleBytes = 1u << 16;
} // namespace

// Reads the outline of the open document into a tree of bookmarks and fills the bookmark tree view
// from it. bookmarkTreeView creates the tree on first use and must run before updateBookMarks,
// which does nothing without a tree or a document. The tree and the viewer are connected both
// ways: choosing an entry switches the page, and a page change is reported back to the tree.
QTreeView* VNLPdfViewer::bookmarkTreeView()
{
    if (!m_bookmarkTree) {
        m_bookmarkTree = new VNLBookMarkTree(this);
        connect(m_bookmarkTree, &VNLBookMarkTree::switchToPage, this, &VNLPdfViewer::on_switchToPage);
        connect(this, &VNLPdfViewer::afterGotoPageSignal, m_bookmarkTree,
                &VNLBookMarkTree::slotCurrentPageChanged);
    }
    return m_bookmarkTree->view();
}

void VNLPdfViewer::clearBookMarks()
{
    qDeleteAll(m_bookmarks);
    m_bookmarks.clear();
}

void VNLPdfViewer::updateBookMarks()
{
    if (!m_bookmarkTree || m_document.isEmpty())
        return;
    clearBookMarks();
    m_bookmarkTree->clear();
    void* root = VNLPdfCore::getInstance()->fPDFBookmarkGetFirstChild(m_document.handle(), nullptr);
    // A document without an outline leaves both the list and the tree empty, and bookmarkLoaded is
    // not sent.
    if (!root)
        return;
    loadBookMarks(root, m_bookmarks);
    if (!m_bookmarks.isEmpty())
        appendBookmarks(m_bookmarkTree, m_bookmarks, nullptr);
    emit bookmarkLoaded();
}

// Siblings are walked in a loop and only children recurse, so the stack depth follows the nesting,
// not the number of entries.
void VNLPdfViewer::loadBookMarks(void* entry, QList<VNLPdfBookMark*>& list)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    for (; entry; entry = core->fPDFBookmarkGetNextSibling(m_document.handle(), entry)) {
        VNLPdfBookMark* mark = outPutTitle(entry);
        if (void* child = core->fPDFBookmarkGetFirstChild(m_document.handle(), entry))
            loadBookMarks(child, mark->child());
        list.append(mark);
    }
}

VNLPdfBookMark* VNLPdfViewer::loadBookMark(void* entry)
{
    if (!entry)
        return nullptr;
    VNLPdfBookMark* mark = outPutTitle(entry);
    if (void* child = VNLPdfCore::getInstance()->fPDFBookmarkGetFirstChild(m_document.handle(), entry))
        loadBookMarks(child, mark->child());
    return mark;
}

VNLPdfBookMark* VNLPdfViewer::outPutTitle(void* entry)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    QString title;
    // The first call, without a buffer, only asks for the size in bytes.
    const unsigned size = core->fPDFBookmarkGetTitle(entry, nullptr, 0);
    if (size >= 2 && size <= kMaxTitleBytes) {
        QByteArray buffer(int(size), '\0');
        core->fPDFBookmarkGetTitle(entry, buffer.data(), size);
        // The size covers UTF-16 units and a closing zero: a title of two letters takes 6 bytes,
        // and 6 / 2 - 1 gives 2.
        title = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.constData()), int(size / 2) - 1);
    }
    void* dest = core->fPDFBookmarkGetDest(m_document.handle(), entry);
    // An entry without a destination is still listed, with page -1.
    const int page = dest ? int(core->fPDFDestGetPageIndex(m_document.handle(), dest)) : -1;
    return new VNLPdfBookMark(title, page);
}

void VNLPdfViewer::appendBookmarks(VNLBookMarkTree* tree, const QList<VNLPdfBookMark*>& list,
                                   QStandardItem* parent)
{
    if (!tree || list.isEmpty())
        return;
    for (VNLPdfBookMark* mark : list) {
        // The parent goes in first, because its row is what the children are attached to.
        QStandardItem* item = tree->append(mark, parent);
        appendBookmarks(tree, mark->child(), item);
    }
}
