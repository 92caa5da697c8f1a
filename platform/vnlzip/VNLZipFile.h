/*
 * Declares a zip object with two separate sides. open fills m_entries and keeps m_reader for
 * extract, while addFile fills m_added for save. open calls reset first, so it also drops the
 * files added so far.
 */
#pragma once

#include "IVNLZipFile.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <memory>

class QuaZip;

// The zip object behind createZipFile, on QuaZip.
class VNLZipFile : public IVNLZipFile
{
public:
    explicit VNLZipFile(const QString& codecName);
    ~VNLZipFile() override;

    void reset() override;
    bool open(const QString& zipFile) override;
    int count() const override;
    QString entryName(int index) const override;
    bool isFolder(int index) const override;
    qint64 entrySize(int index) const override;
    qint64 entryPackedSize(int index) const override;
    bool extract(int index, const QString& path, qint64 maxBytes = -1, bool* tooLarge = nullptr) override;
    bool addFile(const QString& name, const QString& sourcePath) override;
    bool save(const QString& zipFile) override;

    static bool isEmptyArchive(const QString& path);

private:
    bool goToEntry(int index);
    bool writeArchive(const QString& path);

    QByteArray m_codecName;
    // Stays null after opening an archive without entries, although open returns true.
    std::unique_ptr<QuaZip> m_reader;
    struct Entry
    {
        QString name;
        qint64 size = 0;
        qint64 packedSize = 0;
    };
    QList<Entry> m_entries;
    // Stored name and source path; the source's content is read only during save.
    QList<QPair<QString, QString>> m_added;
};
