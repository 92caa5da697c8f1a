#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"
#include "results/HDCompareInfo.h"
#include "results/HDDrawingStamp.h"
#include "results/HDEdoCheckedInfo.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

class ICadEdo;

// One pair of compared drawings: a handle on a "record" element of the log document, with
// the pair's check-info document. Copies share the element and both documents; every handle on a
// record (however it was found) shares the one check-info document of its file.
class HARLLIB_EXPORT HDCompareRecord
{
public:
    HDCompareRecord();
    explicit HDCompareRecord(const QDomDocument& logDoc);
    // Binds to the element and loads its check-info file, giving the record a check-info
    // path first when it has none (or one outside the data folder).
    HDCompareRecord(const QDomDocument& logDoc, const QDomElement& element);
    HDCompareRecord(const HDCompareRecord& other);
    HDCompareRecord& operator=(const HDCompareRecord& other);
    virtual ~HDCompareRecord();

    bool isNull() const { return getName().isEmpty(); }
    QString getName() const;
    void setName(const QString& name);
    QString getFile1() const;
    void setFile1(const QString& path);
    QString getFile2() const;
    void setFile2(const QString& path);

    QList<HDCompareInfo> getCompareInfo();
    HDCompareInfo getCompareInfoById(const QString& id);
    // The run compared last: the one with the latest "datetime" (a run without one is the oldest), of runs
    // compared within the same second the later in the record. Null when the record has no run.
    HDCompareInfo latestCompareInfo();
    // A new info whose id is one more than the largest id the record has, so an id is never
    // handed out twice even after removals.
    HDCompareInfo addCompareInfo(const GDWGCompareOptions& opts);
    // Takes the record out of the log; its check-info file stays on disk.
    void remove();

    // Writes a copy of this record alone under a "MyML" root; the log keeps its record.
    bool saveToFile(const QString& path) const;
    // Appends the first "record" of such a file to the log and binds to it. False (and no
    // change) when the file holds no record.
    bool loadFromFile(const QString& path);

    // The check-info file: a name inside the folder of HDCompareLog::s_dataFileName. A stored
    // path elsewhere is not trusted and is replaced by a new "{uuid}.xml" (a stored
    // "{uuid}.xml" keeps its name inside the folder). Empty when no data folder is set.
    QString getCheckInfoFile();
    void setCheckInfoFile(const QString& path);
    // Atomic UTF-8 write; false when the file was not written.
    bool saveCheckInfoFile();
    // Entries of "model1" (true) or "model2" (false) by entity id.
    QMap<qint32, HDEdoCheckedInfo> getCheckedInfo(bool model1);
    // Writes the check state of each entity, then saves the file. The marks are stamped with the drawing
    // they were made on: `drawing`, or when it is null the file the record names now. Marks made on
    // another version of that drawing are kept aside first (a "superseded" element), never mixed in.
    bool updateEdoCheckInfo(bool model1, const QList<ICadEdo*>& edos,
                            const HDDrawingStamp& drawing = HDDrawingStamp());
    // The drawing the marks of drawing 1 (true) or 2 were made on; null for marks made before drawings
    // were stamped.
    HDDrawingStamp checkMarksDrawing(bool model1);
    // Whether the marks of drawing 1 (true) or 2 may be put on this version of the drawing: true when
    // they were made on it, or when there are none. Marks made before drawings were stamped are taken as
    // made on it: they are stamped with it and the file is saved.
    bool checkMarksFit(bool model1, const HDDrawingStamp& drawing);

    QDomElement element() const { return m_element; }
    QDomDocument checkInfoDocument() const { return checkInfo().doc; }

    // The path that a stored check-info path stands for, or empty when it is not acceptable.
    static QString acceptedCheckInfoPath(const QString& stored);

private:
    struct CheckInfo
    {
        QDomDocument doc;
        bool damaged = false;
        QString unread; // the file still to be read into doc, at its first use
    };

    void bind();
    void loadCheckInfo(const QString& path);
    // The check state of the file the record names now, read at its first use.
    CheckInfo& checkInfo() const;
    void takeSharedCheckInfo() const;
    QDomElement checkModelElement(bool model1);
    // The check state of the file at this path, shared by every handle on it (a fresh one for no path).
    static QSharedPointer<CheckInfo> checkInfoOf(const QString& path);

    QDomElement m_element;
    QDomDocument m_logDoc;
    mutable QSharedPointer<CheckInfo> m_check;
    // The "checkinfofile" text that m_check was taken for: another text names another file.
    mutable QString m_checkText;
};
