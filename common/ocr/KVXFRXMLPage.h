#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"
#include "kvxmathutils.h"

#include <QList>
#include <QSet>

// A recognised page: its size on the upright page, its rotation as OCR saw it, and its blocks.
class KVXCOMMON_EXPORT KVXFRXMLPage
{
public:
    explicit KVXFRXMLPage(KVXFRXMLETender* document);
    ~KVXFRXMLPage();
    KVXFRXMLPage(const KVXFRXMLPage&) = delete;
    KVXFRXMLPage& operator=(const KVXFRXMLPage&) = delete;

    KVXFRXMLETender* document() const { return m_document; }
    int count() const { return m_blocks.count(); }
    bool isEmpty() const { return m_blocks.isEmpty(); }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int height() const { return m_height; }
    // Spelt so: callers of the family use this name.
    void setHeigt(int height) { m_height = height; }
    int resolution() const { return m_resolution; }
    void setResolution(int resolution) { m_resolution = resolution; }
    kvxmathutils::KVXRotationType rotationType() const { return m_rotationType; }
    void setRotationType(kvxmathutils::KVXRotationType type) { m_rotationType = type; }

    // Null for an index outside the page.
    KVXFRXMLBlock* blocks(int index) const;
    QList<KVXFRXMLBlock*> getBlockList() const { return m_blocks; }
    QList<KVXFRXMLBlock*> getBlockList(KVXFRXMLBlockType type) const;
    QList<KVXFRXMLBlock*> getBlockList(QSet<KVXFRXMLBlockType>& types) const;
    KVXFRXMLBlock* getFirstBlock(KVXFRXMLBlockType type) const;
    KVXFRXMLBlock* getLastBlock(KVXFRXMLBlockType type) const;
    KVXFRXMLBlock* newBlock();

private:
    KVXFRXMLETender* m_document;
    int m_width = 0;
    int m_height = 0;
    int m_resolution = 0;
    kvxmathutils::KVXRotationType m_rotationType = kvxmathutils::rtNone;
    QList<KVXFRXMLBlock*> m_blocks;
};
