/*
 * Owns the blocks of one recognised page, creates them in file order through newBlock and hands
 * out plain pointers to them, singly or filtered by type, which stay valid until the page is
 * deleted.
 */
#include "KVXFRXMLPage.h"

#include "KVXFRXMLBlock.h"

KVXFRXMLPage::KVXFRXMLPage(KVXFRXMLETender* document) : m_document(document) {}

KVXFRXMLPage::~KVXFRXMLPage()
{
    qDeleteAll(m_blocks);
}

KVXFRXMLBlock* KVXFRXMLPage::blocks(int index) const
{
    return index >= 0 && index < m_blocks.count() ? m_blocks.at(index) : nullptr;
}

QList<KVXFRXMLBlock*> KVXFRXMLPage::getBlockList(KVXFRXMLBlockType type) const
{
    // The set version takes a non-const reference, so the single type needs a named set rather
    // than a temporary.
    QSet<KVXFRXMLBlockType> types{type};
    return getBlockList(types);
}

QList<KVXFRXMLBlock*> KVXFRXMLPage::getBlockList(QSet<KVXFRXMLBlockType>& types) const
{
    QList<KVXFRXMLBlock*> blocks;
    for (KVXFRXMLBlock* block : m_blocks) {
        if (types.contains(block->blockType()))
            blocks.append(block);
    }
    return blocks;
}

KVXFRXMLBlock* KVXFRXMLPage::getFirstBlock(KVXFRXMLBlockType type) const
{
    // Filtering keeps page order, so the first and last entries are the outermost blocks of that
    // type.
    const QList<KVXFRXMLBlock*> blocks = getBlockList(type);
    return blocks.isEmpty() ? nullptr : blocks.first();
}

KVXFRXMLBlock* KVXFRXMLPage::getLastBlock(KVXFRXMLBlockType type) const
{
    const QList<KVXFRXMLBlock*> blocks = getBlockList(type);
    return blocks.isEmpty() ? nullptr : blocks.last();
}

KVXFRXMLBlock* KVXFRXMLPage::newBlock()
{
    auto* block = new KVXFRXMLBlock(this);
    m_blocks.append(block);
    return block;
}
