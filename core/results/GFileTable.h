#pragma once

#include "HarlLibExport.h"

class QIODevice;

// Error codes of table files and of the project files built on them.
enum TableFileCode : int
{
    TableOk = 0,
    TableCannotOpen = 1,
    TableShortRead = 2,
    TableBadMarker = 3,
    TableBadMagic = 4,
    TableNoProjectInfo = 5,
    TableBadId = 6,
    TableBadLength = 7,
    TableBadVersion = 8,
    TableNotImplemented = 9,
    // A value cannot be represented in the file (a text too long, a count beyond its field).
    TableValueTooLarge = 10
};

// One numbered table of a table file. A subclass writes its body at the device's
// current position and, when reading, consumes exactly its body.
class HARLLIB_EXPORT GFileTable
{
public:
    explicit GFileTable(int id);
    virtual ~GFileTable();
    GFileTable(const GFileTable&) = delete;
    GFileTable& operator=(const GFileTable&) = delete;

    virtual int write(QIODevice* device);
    // `length` is the body length recorded in the file: a reader must not pass it.
    virtual int read(QIODevice* device, int length);

    int getId() const { return m_id; }

private:
    int m_id;
};
