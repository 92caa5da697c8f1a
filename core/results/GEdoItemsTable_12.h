#pragma once

#include "HarlLibExport.h"
#include "results/GFileTable.h"

#include <QString>

#include <vector>

class GProjectContext;
class GBlockBuffer;
class GBlockReader;
class GCadModel;
class ICadEdo;
class ICadModel;

// The entities of both drawings: every one of drawing 1, the compared-different ones of drawing 2,
// in blocks of at most 100000 compressed rows, geometry as float32.
class HARLLIB_EXPORT GEdoItemsTable_12 : public GFileTable
{
public:
    explicit GEdoItemsTable_12(GProjectContext* context);
    int write(QIODevice* device) override;
    int read(QIODevice* device, int length) override;

protected:
    // Old rows: no alignment point in texts, no pattern records in hatches.
    bool m_version11 = false;
    GProjectContext* m_context;

private:
    int writePart(QIODevice* d, ICadModel* model, bool changedOnly);
    int appendRow(GBlockBuffer& b, ICadEdo* edo);
    int appendText(GBlockBuffer& b, ICadEdo* edo);
    int appendHatch(GBlockBuffer& b, ICadEdo* edo);
    static QString describe(ICadEdo* edo);
    struct Part;
    struct Block;
    // The block frames of one drawing's rows, read from the body; makes room for their entities and gives
    // their number of rows (kBadPart for a damaged frame).
    size_t splitPart(GBlockReader& body, Part& part, std::vector<Block>& blocks);
    // Safe on any thread: touches only the block and its range of places.
    void buildBlock(Block& block) const;
    bool readRow(GBlockReader& r, Part& part, size_t at, int& made, int& largestId) const;
    // Takes the part's model ids; gives how many entities the part made.
    size_t numberPart(Part& part, const std::vector<Block>& blocks);
};
