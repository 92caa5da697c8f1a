#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"
#include "VNLXMLNode.h"
#include "kvxmathutils.h"

#include <QList>
#include <QString>

// Reads an OCR engine's XML result into the OCR model, turning rotated pages upright and giving table
// rows and cells the geometry the file leaves out. Keeps no state between files.
class KVXCOMMON_EXPORT KVXFRXMLReader
{
public:
    KVXFRXMLReader();
    virtual ~KVXFRXMLReader();

    // Always a new document, owned by the caller: no pages for a missing or unreadable file.
    KVXFRXMLETender* readFromFile(const QString& fileName);

protected:
    void readTender(VNLXMLNode& node, KVXFRXMLETender* tender);
    void readPage(VNLXMLNode& node, KVXFRXMLPage* page);
    void readPageAttr(VNLXMLNode& node, KVXFRXMLPage* page);
    void readPageContent(VNLXMLNode& node, KVXFRXMLPage* page);
    void readBlock(VNLXMLNode& node, KVXFRXMLBlock* block);
    void readBlockAttr(VNLXMLNode& node, KVXFRXMLBlock* block);
    void readBlockContent(VNLXMLNode& node, KVXFRXMLBlock* block);
    void readRow(VNLXMLNode& node, KVXFRXMLRow* row);
    void readRowAttr(VNLXMLNode& node, KVXFRXMLRow* row);
    void readRowContent(VNLXMLNode& node, KVXFRXMLRow* row);
    void readCell(VNLXMLNode& node, KVXFRXMLCell* cell, KVXFRXMLCell* previous);
    void readCellAttr(VNLXMLNode& node, KVXFRXMLCell* cell, KVXFRXMLCell* previous);
    void readCellContent(VNLXMLNode& node, KVXFRXMLCell* cell);
    void readPar(VNLXMLNode node, KVXFRXMLPar* par);
    void readLine(VNLXMLNode& node, KVXFRXMLLine* line);
    void readLineAttr(VNLXMLNode& node, KVXFRXMLLine* line);
    void readLineFont(VNLXMLNode& node, KVXFRXMLLine* line);
    void readLineContent(VNLXMLNode& node, KVXFRXMLLine* line);
    void readWord(VNLXMLNode node, KVXFRXMLWord* word);
    KVXFRXMLBlockType strToBlockType(const QString& text);
    kvxmathutils::KVXRotationType strToRotationType(const QString& text);

    // Merges the next row into the row. A false result leaves the cells merged so far as they are, so
    // callers that may need to back out work on clones.
    bool mergerRow(KVXFRXMLRow* row, KVXFRXMLRow* next);
    void moveCell(QList<KVXFRXMLCell*>& cells, int offset);
};
