#pragma once

#include "HarlLibExport.h"

#include <QFile>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

class GFileTable;

// A file of numbered tables behind a 16-byte header, each table framed by its length so that it
// can be read alone and in any order. The container knows nothing of what the tables mean.
class HARLLIB_EXPORT GTableFile
{
public:
    struct Header
    {
        char magic[10] = {};
        quint8 major = 0;
        quint8 minor = 0;
        qint32 count = 0;
    };

    explicit GTableFile(const QString& path);
    ~GTableFile();
    GTableFile(const GTableFile&) = delete;
    GTableFile& operator=(const GTableFile&) = delete;

    // Registers a table and takes ownership of it.
    void addTable(GFileTable* table);

    Header& header() { return m_header; }
    const Header& header() const { return m_header; }
    void setMagic(const QByteArray& magic);
    QByteArray magic() const;

    // Writes header and tables atomically: the file is replaced only when every table succeeded,
    // so a failed write leaves the old file as it was.
    int write();
    // Opens the file for reading and reads the header.
    int open();
    int readTable(int id);

private:
    int buildIndex();
    int writeTable(QIODevice* device, GFileTable* table);

    QString m_path;
    QFile m_file;
    Header m_header;
    std::vector<std::unique_ptr<GFileTable>> m_tables;
    bool m_indexed = false;
    QVector<qint32> m_indexIds;
    QVector<qint64> m_indexOffsets;
};
