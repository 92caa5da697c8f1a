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
    // Entries of "model1" (true) or "model2" (false) by entity id: the marks of the version of the drawing
    // marked last.
    QMap<qint32, HDEdoCheckedInfo> getCheckedInfo(bool model1);
    // Writes the check state of each entity, then saves the file. The marks are stamped with the drawing
    // they were made on: `drawing`, or when it is null the file the record names now. The marks of every
    // version of a drawing are kept: those of the version marked before go aside (a "superseded" element
    // naming its "model"), and a version marked before takes its own marks back.
    bool updateEdoCheckInfo(bool model1, const QList<ICadEdo*>& edos,
                            const HDDrawingStamp& drawing = HDDrawingStamp());
    // The drawing the marks of drawing 1 (true) or 2 were made on last; null for marks made before drawings
    // were stamped.
    HDDrawingStamp checkMarksDrawing(bool model1);
    // Whether marks of drawing 1 (true) or 2 may be shown on this version of the drawing: true when marks
    // were made on it, or when none were made on any version. Marks made before drawings were stamped are
    // taken as made on it: they are stamped with it and the file is saved.
    bool checkMarksFit(bool model1, const HDDrawingStamp& drawing);
    // The marks made on this version of drawing 1 (true) or 2, by entity id; empty when none were.
    QMap<qint32, HDEdoCheckedInfo> checkMarksOf(bool model1, const HDDrawingStamp& drawing);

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
    QMap<qint32, HDEdoCheckedInfo> entriesOf(const QDomElement& model);
    // The element of the marks made on this version of the drawing: its "model1" or "model2" part, or a
    // part kept aside for that version; null when there is none.
    QDomElement marksElementOf(bool model1, const HDDrawingStamp& drawing);
    // The part kept aside for that version of drawing 1 (true) or 2; null when there is none.
    QDomElement keptAsideFor(bool model1, const HDDrawingStamp& drawing);
    // Makes the marks of that version the drawing's own part, the part of the version marked before
    // going aside (one without marks goes), and returns it.
    QDomElement takeForward(bool model1, const HDDrawingStamp& drawing);
    // The check state of the file at this path, shared by every handle on it (a fresh one for no path).
    static QSharedPointer<CheckInfo> checkInfoOf(const QString& path);

    QDomElement m_element;
    QDomDocument m_logDoc;
    mutable QSharedPointer<CheckInfo> m_check;
    // The "checkinfofile" text that m_check was taken for: another text names another file.
    mutable QString m_checkText;
};
