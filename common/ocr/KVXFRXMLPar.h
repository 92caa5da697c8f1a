#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"

#include <QList>
#include <QRectF>
#include <QString>

// A paragraph: lines from top to bottom, owned by a cell or, outside tables, by a block.
class KVXCOMMON_EXPORT KVXFRXMLPar
{
public:
    explicit KVXFRXMLPar(KVXFRXMLCell* cell);
    explicit KVXFRXMLPar(KVXFRXMLBlock* block);
    ~KVXFRXMLPar();
    KVXFRXMLPar(const KVXFRXMLPar&) = delete;
    KVXFRXMLPar& operator=(const KVXFRXMLPar&) = delete;

    KVXFRXMLCell* cell() const { return m_cell; }
    KVXFRXMLBlock* block() const { return m_block; }
    // The block follows the cell's row; both are null for a null cell.
    void setCell(KVXFRXMLCell* cell);

    int lineCount() const { return m_lines.count(); }
    // Null for an index outside the paragraph.
    KVXFRXMLLine* lines(int index) const;
    QList<KVXFRXMLLine*> lineList() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    KVXFRXMLLine* firstLine() const;
    KVXFRXMLLine* lastLine() const;
    KVXFRXMLLine* newLine();
    void addLine(KVXFRXMLLine* line);
    void insertLine(int index, KVXFRXMLLine* line);

    QRectF coords() const;
    QString text() const;
    bool isBlankSpace() const;
    KVXFRXMLPar* clone() const;
    void debugInfo() const;

    // Places a clone of the line in reading order, or its words into a line beside it. Always true.
    bool mergerLine(KVXFRXMLLine* line);

private:
    KVXFRXMLCell* m_cell = nullptr;
    KVXFRXMLBlock* m_block = nullptr;
    QList<KVXFRXMLLine*> m_lines;
};
