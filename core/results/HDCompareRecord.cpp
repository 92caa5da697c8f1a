/*
 * Ties one pair of drawings in the log to its comparison runs and to the check marks set on
 * entities. The runs are elements of the log document; the marks live in a separate XML file named
 * by the record's checkinfofile element. Handles on the same file share one CheckInfo, loaded at
 * the first use through checkInfo. In that file each side has a current part, stamped with the
 * drawing version it was marked on, while marks of other versions are kept under a different tag.
 * Reading looks for the part that fits a version; updating first brings that part forward, then
 * saves.
 */
#include "results/HDCompareRecord.h"

#include "model/ICadEdo.h"
#include "results/HDCompareLog.h"
#include "results/HDXmlUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUuid>
#include <QWeakPointer>
#include <algorithm>

namespace {
// setContent gives the document its private part. Functions here work on local copies of a
// document, and a root added to a copy without that part would not reach the original.
QDomDocument recordEmptyDocument()
{
    QDomDocument doc;
    doc.setContent(QString());
    return doc;
}

QString dataFolder()
{
    if (HDCompareLog::s_dataFileName.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(HDCompareLog::s_dataFileName).absolutePath());
}

const QString kSuperseded = QStringLiteral("superseded");
const QString kModelAttribute = QStringLiteral("model");

QString modelTag(bool model1)
{
    return model1 ? QStringLiteral("model1") : QStringLiteral("model2");
}

bool hasMarks(const QDomElement& model)
{
    return !model.isNull() && !model.firstChildElement("edo").isNull();
}

// A stamp written before versions were told by their bytes takes the digest of the version it matched.
void completeStamp(QDomElement& model, const HDDrawingStamp& drawing)
{
    if (HDDrawingStamp::fromElement(model).digest().isEmpty() && !drawing.digest().isEmpty())
        drawing.writeTo(model);
}

bool isUuidFileName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}\\.xml$"));
    return re.match(name).hasMatch();
}
} // namespace

HDCompareRecord::HDCompareRecord()
    : m_logDoc(recordEmptyDocument()), m_check(QSharedPointer<CheckInfo>::create())
{
    m_check->doc = recordEmptyDocument();
}

HDCompareRecord::HDCompareRecord(const QDomDocument& logDoc)
    : m_logDoc(logDoc), m_check(QSharedPointer<CheckInfo>::create())
{
    m_check->doc = recordEmptyDocument();
}

HDCompareRecord::HDCompareRecord(const QDomDocument& logDoc, const QDomElement& element)
    : m_element(element), m_logDoc(logDoc), m_check(QSharedPointer<CheckInfo>::create())
{
    m_check->doc = recordEmptyDocument();
    bind();
}

HDCompareRecord::HDCompareRecord(const HDCompareRecord& other) = default;

HDCompareRecord& HDCompareRecord::operator=(const HDCompareRecord& other) = default;

HDCompareRecord::~HDCompareRecord() = default;

void HDCompareRecord::bind()
{
    // getCheckInfoFile gives a record without an acceptable path a new one. The file itself is read when
    // the check marks are first used: a compare run finds its record without reading them.
    getCheckInfoFile();
    takeSharedCheckInfo();
}

// Gives the state shared by the live handles on a path. The table holds weak pointers, so a
// document goes away with its last handle and the next one loads the file again.
QSharedPointer<HDCompareRecord::CheckInfo> HDCompareRecord::checkInfoOf(const QString& path)
{
    // Handles on one record are made anew wherever the record is found (the log's list, its runs, a
    // search for a pair): with a document of its own each, one would go on with marks that another has
    // since changed in the file, show them so and write them back.
    static QMutex mutex;
    static QHash<QString, QWeakPointer<CheckInfo>> shared;
    auto fresh = [&path]() {
        auto check = QSharedPointer<CheckInfo>::create();
        check->doc = recordEmptyDocument();
        check->unread = path;
        return check;
    };
    // An empty path is never shared: records without a check file would otherwise see each other's
    // marks.
    if (path.isEmpty())
        return fresh();
    QMutexLocker lock(&mutex);
    if (QSharedPointer<CheckInfo> check = shared.value(path).toStrongRef())
        return check;
    for (auto it = shared.begin(); it != shared.end();) {
        if (it.value().isNull())
            it = shared.erase(it);
        else
            ++it;
    }
    QSharedPointer<CheckInfo> check = fresh();
    shared.insert(path, check);
    return check;
}

void HDCompareRecord::takeSharedCheckInfo() const
{
    // The element's text is compared with the text last followed, so a path changed through
    // another handle is noticed here.
    const QString text = m_element.isNull() ? QString() : m_element.firstChildElement("checkinfofile").text();
    if (text == m_checkText)
        return;
    m_check = checkInfoOf(acceptedCheckInfoPath(text));
    m_checkText = text;
}

// Marks must be reached through here and not through m_check directly, since only this both
// follows a changed path and loads a pending file.
HDCompareRecord::CheckInfo& HDCompareRecord::checkInfo() const
{
    takeSharedCheckInfo();
    if (!m_check->unread.isEmpty()) {
        const QString path = m_check->unread;
        // Cleared before loading, so a damaged file is tried once and not at every access; the
        // flag then sends saveCheckInfoFile through replaceDamaged.
        m_check->unread.clear();
        m_check->damaged = HDXmlUtil::loadDocument(m_check->doc, path) == HDXmlUtil::Damaged;
    }
    return *m_check;
}

QString HDCompareRecord::getName() const
{
    return m_element.isNull() ? QString() : m_element.attribute("name");
}

void HDCompareRecord::setName(const QString& name)
{
    if (!m_element.isNull())
        m_element.setAttribute("name", name);
}

QString HDCompareRecord::getFile1() const
{
    return m_element.firstChildElement("file1").text();
}

void HDCompareRecord::setFile1(const QString& path)
{
    HDXmlUtil::setElementText("file1", m_element, m_logDoc, path);
}

QString HDCompareRecord::getFile2() const
{
    return m_element.firstChildElement("file2").text();
}

void HDCompareRecord::setFile2(const QString& path)
{
    HDXmlUtil::setElementText("file2", m_element, m_logDoc, path);
}

QList<HDCompareInfo> HDCompareRecord::getCompareInfo()
{
    QList<HDCompareInfo> infos;
    if (m_element.isNull())
        return infos;
    // A missing compare element is added here, so merely asking for the runs can change the log
    // document.
    const QDomElement compare = HDXmlUtil::getOrCreateChild(m_element, "compare", m_logDoc);
    for (QDomElement e = compare.firstChildElement("compareinfo"); !e.isNull();
         e = e.nextSiblingElement("compareinfo")) {
        if (!e.attribute("id").isEmpty())
            infos.append(HDCompareInfo(m_logDoc, compare, e, this));
    }
    return infos;
}

HDCompareInfo HDCompareRecord::getCompareInfoById(const QString& id)
{
    if (m_element.isNull())
        return HDCompareInfo();
    const QDomElement compare = HDXmlUtil::getOrCreateChild(m_element, "compare", m_logDoc);
    for (QDomElement e = compare.firstChildElement("compareinfo"); !e.isNull();
         e = e.nextSiblingElement("compareinfo")) {
        if (!id.isEmpty() && e.attribute("id") == id)
            return HDCompareInfo(m_logDoc, compare, e, this);
    }
    return HDCompareInfo();
}

HDCompareInfo HDCompareRecord::latestCompareInfo()
{
    HDCompareInfo latest;
    QDateTime latestTime;
    for (const HDCompareInfo& info : getCompareInfo()) {
        // getDateTime gives the current time for a missing date, which would make an undated run
        // the newest, so the element itself is tested first.
        const bool dated = !info.element().firstChildElement("datetime").isNull();
        const QDateTime time = dated ? info.getDateTime() : QDateTime();
        // A time that is missing or cannot be read is older than any other.
        const bool notOlder =
            !time.isValid() ? !latestTime.isValid() : !latestTime.isValid() || time >= latestTime;
        // On equal times the later element wins. For runs that are undated, 10:00, undated and
        // 10:00, the choice moves from the first to the second, skips the third and ends at the
        // fourth.
        if (latest.isNull() || notOlder) {
            latest = info;
            latestTime = time;
        }
    }
    return latest;
}

HDCompareInfo HDCompareRecord::addCompareInfo(const GDWGCompareOptions& opts)
{
    if (m_element.isNull())
        return HDCompareInfo();
    QDomElement compare = HDXmlUtil::getOrCreateChild(m_element, "compare", m_logDoc);
    // Ids 1, 3 and x give 4: text that is not a number is ignored, gaps are not filled, and the
    // first run gets 1.
    qint64 largest = 0;
    for (QDomElement e = compare.firstChildElement("compareinfo"); !e.isNull();
         e = e.nextSiblingElement("compareinfo")) {
        bool ok = false;
        const qint64 id = e.attribute("id").toLongLong(&ok);
        if (ok)
            largest = std::max(largest, id);
    }
    QDomElement e = m_logDoc.createElement("compareinfo");
    e.setAttribute("id", QString::number(largest + 1));
    compare.appendChild(e);
    HDCompareInfo info(m_logDoc, compare, e, this);
    info.updateDateTime();
    info.setOptions(opts);
    return info;
}

void HDCompareRecord::remove()
{
    if (m_element.isNull())
        return;
    QDomElement root = m_logDoc.documentElement();
    // Only a direct child of the root is removed, so a second call does nothing. The check-info
    // file stays on disk.
    if (!root.isNull() && m_element.parentNode() == root)
        root.removeChild(m_element);
}

bool HDCompareRecord::saveToFile(const QString& path) const
{
    if (m_element.isNull())
        return false;
    QDomDocument out;
    // The exported file holds the record with its runs, but of the marks only the path.
    // loadFromFile does not look at the root's tag, just at its first record child.
    QDomElement root = out.createElement("MyML");
    out.appendChild(root);
    // A deep copy: the log keeps its own element.
    root.appendChild(out.importNode(m_element, true));
    return HDXmlUtil::saveDocument(out, path);
}

bool HDCompareRecord::loadFromFile(const QString& path)
{
    QDomDocument in = recordEmptyDocument();
    if (HDXmlUtil::loadDocument(in, path) != HDXmlUtil::Loaded)
        return false;
    const QDomElement found = in.documentElement().firstChildElement("record");
    if (found.isNull())
        return false;
    QDomElement root = m_logDoc.documentElement();
    if (root.isNull()) {
        root = m_logDoc.createElement("records");
        m_logDoc.appendChild(root);
    }
    const QDomElement imported = m_logDoc.importNode(found, true).toElement();
    root.appendChild(imported);
    m_element = imported;
    // The handle now stands for another record: it must not share the old check-info state.
    m_check = checkInfoOf(QString());
    // Without this, an imported record that names the same file would look already followed, and
    // takeSharedCheckInfo would keep the empty state set above.
    m_checkText.clear();
    bind();
    return true;
}

// With the folder /logs and the log data.xml, /logs/a.xml is accepted, /old/a.xml and
// /logs/data.xml give an empty string, and a braced UUID name in /old is moved to /logs. Refusing
// the log's own name keeps marks from being written over the log.
QString HDCompareRecord::acceptedCheckInfoPath(const QString& stored)
{
    const QString folder = dataFolder();
    if (folder.isEmpty() || stored.trimmed().isEmpty())
        return QString();
    const QString path = QString(stored).replace('\\', '/');
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString logName = QFileInfo(HDCompareLog::s_dataFileName).fileName();
    if (info.isAbsolute() && QDir::cleanPath(info.absolutePath()) == folder && name != logName &&
        name.endsWith(".xml", Qt::CaseInsensitive) && name.size() > 4)
        return folder + "/" + name;
    // Our own names survive a moved folder or a log carried over from another machine.
    if (isUuidFileName(name))
        return folder + "/" + name;
    return QString();
}

QString HDCompareRecord::getCheckInfoFile()
{
    if (m_element.isNull())
        return QString();
    const QDomElement stored = m_element.firstChildElement("checkinfofile");
    const QString text = stored.isNull() ? QString() : stored.text();
    const QString accepted = acceptedCheckInfoPath(text);
    if (!accepted.isEmpty()) {
        if (accepted != text)
            HDXmlUtil::setElementText("checkinfofile", m_element, m_logDoc, accepted);
        return accepted;
    }
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return QString();
    const QString fresh = folder + "/" + QUuid::createUuid().toString() + ".xml";
    setCheckInfoFile(fresh);
    return fresh;
}

void HDCompareRecord::setCheckInfoFile(const QString& path)
{
    if (m_element.isNull())
        return;
    // A path that is not accepted is replaced by a new UUID name instead of being refused. Only
    // without a data folder is nothing stored.
    QString accepted = acceptedCheckInfoPath(path);
    if (accepted.isEmpty()) {
        const QString folder = dataFolder();
        if (folder.isEmpty())
            return;
        accepted = folder + "/" + QUuid::createUuid().toString() + ".xml";
    }
    // The text must be stored first: loadCheckInfo finds the shared state through it.
    HDXmlUtil::setElementText("checkinfofile", m_element, m_logDoc, accepted);
    loadCheckInfo(accepted);
}

void HDCompareRecord::loadCheckInfo(const QString& path)
{
    // Read at the first use, by whichever handle on the file comes first.
    takeSharedCheckInfo();
    // The state is shared, so the next checkInfo call loads the file again on behalf of all
    // handles on it.
    m_check->unread = path;
}

bool HDCompareRecord::saveCheckInfoFile()
{
    // The path comes first because the record may only get one here. checkInfo then follows it and
    // loads a pending file, so marks not yet read are not overwritten by an empty document.
    const QString path = getCheckInfoFile();
    if (path.isEmpty())
        return false;
    CheckInfo& check = checkInfo();
    if (check.damaged) {
        if (!HDXmlUtil::replaceDamaged(check.doc, path, nullptr))
            return false;
        check.damaged = false;
        return true;
    }
    return HDXmlUtil::saveDocument(check.doc, path);
}

QDomElement HDCompareRecord::checkModelElement(bool model1)
{
    QDomDocument doc = checkInfo().doc;
    QDomElement root = doc.documentElement();
    if (root.isNull()) {
        root = doc.createElement("checkinfo");
        doc.appendChild(root);
    }
    return HDXmlUtil::getOrCreateChild(root, model1 ? "model1" : "model2", doc);
}

// Each entry keeps its DOM element, which lets updateEdoCheckInfo rewrite a mark in place. Of two
// elements with the same id the later one wins, and elements without an id are skipped.
QMap<qint32, HDEdoCheckedInfo> HDCompareRecord::entriesOf(const QDomElement& model)
{
    QMap<qint32, HDEdoCheckedInfo> entries;
    for (QDomElement e = model.firstChildElement("edo"); !e.isNull(); e = e.nextSiblingElement("edo")) {
        const QString idText = e.attribute("id");
        if (idText.isEmpty())
            continue;
        HDEdoCheckedInfo info;
        info.id = HDXmlUtil::textInt(idText);
        info.checkUser = e.firstChildElement("checkuser").text();
        info.checkDate = e.firstChildElement("checkdate").text();
        info.remark = e.firstChildElement("remark").text();
        info.checked = e.firstChildElement("checked").text() == QLatin1String("1");
        info.modelElement = model;
        info.element = e;
        info.document = checkInfo().doc;
        entries.insert(info.id, info);
    }
    return entries;
}

QMap<qint32, HDEdoCheckedInfo> HDCompareRecord::getCheckedInfo(bool model1)
{
    return entriesOf(checkModelElement(model1));
}

HDDrawingStamp HDCompareRecord::checkMarksDrawing(bool model1)
{
    return HDDrawingStamp::fromElement(checkModelElement(model1));
}

QDomElement HDCompareRecord::keptAsideFor(bool model1, const HDDrawingStamp& drawing)
{
    // A null stamp names no version, so it must not match a kept part.
    if (drawing.isNull())
        return QDomElement();
    const QDomElement root = checkInfo().doc.documentElement();
    for (QDomElement e = root.firstChildElement(kSuperseded); !e.isNull();
         e = e.nextSiblingElement(kSuperseded)) {
        if (e.attribute(kModelAttribute) == modelTag(model1) && HDDrawingStamp::fromElement(e) == drawing)
            return e;
    }
    return QDomElement();
}

// Finds the part for a version without moving any. With the current part stamped B and a kept one
// stamped A, asking for A gives the kept part, B the current one and C a null element. A current
// part with neither stamp nor marks is returned when no kept part matches.
QDomElement HDCompareRecord::marksElementOf(bool model1, const HDDrawingStamp& drawing)
{
    QDomElement model = checkModelElement(model1);
    const HDDrawingStamp madeOn = HDDrawingStamp::fromElement(model);
    if (madeOn.isNull() && hasMarks(model)) {
        if (!drawing.isNull()) {
            drawing.writeTo(model);
            // Saved at once: if the marks stayed unstamped on disk, a later session would take
            // them for whatever version it asks about first.
            saveCheckInfoFile();
        }
        return model;
    }
    if (!madeOn.isNull() && madeOn == drawing) {
        completeStamp(model, drawing);
        return model;
    }
    QDomElement aside = keptAsideFor(model1, drawing);
    if (!aside.isNull()) {
        completeStamp(aside, drawing);
        return aside;
    }
    return madeOn.isNull() ? model : QDomElement();
}

bool HDCompareRecord::checkMarksFit(bool model1, const HDDrawingStamp& drawing)
{
    if (hasMarks(marksElementOf(model1, drawing)))
        return true;
    // None made on this version: it fits unless another version has marks.
    if (hasMarks(checkModelElement(model1)))
        return false;
    // Kept marks count as well: when the current part is empty and marks on version A are set
    // aside, version B does not fit.
    const QDomElement root = checkInfo().doc.documentElement();
    for (QDomElement e = root.firstChildElement(kSuperseded); !e.isNull();
         e = e.nextSiblingElement(kSuperseded)) {
        if (e.attribute(kModelAttribute) == modelTag(model1) && hasMarks(e))
            return false;
    }
    return true;
}

// An empty map can mean no marks at all or marks on another version only; checkMarksFit tells the
// two apart.
QMap<qint32, HDEdoCheckedInfo> HDCompareRecord::checkMarksOf(bool model1, const HDDrawingStamp& drawing)
{
    const QDomElement marks = marksElementOf(model1, drawing);
    return marks.isNull() ? QMap<qint32, HDEdoCheckedInfo>() : entriesOf(marks);
}

// Makes the part for this version the current one and returns it, ready for writing. With marks on
// A, a call for B renames A's part to superseded and makes a new part stamped B; after marks on B,
// a call for A sets those aside and gives A's part its tag back. The stamp must not be null, and
// saving is left to the caller.
QDomElement HDCompareRecord::takeForward(bool model1, const HDDrawingStamp& drawing)
{
    QDomElement model = checkModelElement(model1);
    const HDDrawingStamp madeOn = HDDrawingStamp::fromElement(model);
    // Marks made before drawings were stamped are taken as made on the version marked now.
    if (madeOn.isNull() && hasMarks(model)) {
        drawing.writeTo(model);
        return model;
    }
    if (!madeOn.isNull() && madeOn == drawing) {
        completeStamp(model, drawing);
        return model;
    }
    QDomElement aside = keptAsideFor(model1, drawing);
    if (hasMarks(model)) {
        // Their ids name entities of the other version: kept as they were, out of this drawing's way.
        model.setTagName(kSuperseded);
        model.setAttribute(kModelAttribute, modelTag(model1));
    } else if (!aside.isNull()) {
        // An empty part is dropped when a kept one is about to take its tag; two parts with one
        // tag would leave it unclear which is current.
        model.parentNode().removeChild(model);
    }
    if (!aside.isNull()) {
        aside.setTagName(modelTag(model1));
        aside.removeAttribute(kModelAttribute);
        completeStamp(aside, drawing);
        return aside;
    }
    // A part of its own: the empty one it had, or a new one.
    model = checkModelElement(model1);
    drawing.writeTo(model);
    return model;
}

bool HDCompareRecord::updateEdoCheckInfo(bool model1, const QList<ICadEdo*>& edos,
                                         const HDDrawingStamp& drawing)
{
    // Without a stamp from the caller, one is made from the side's stored path. If that is null as
    // well, the marks go into the current part and its stamp is left alone.
    const HDDrawingStamp stamp =
        drawing.isNull() ? HDDrawingStamp::ofFile(model1 ? getFile1() : getFile2()) : drawing;
    QDomElement model = stamp.isNull() ? checkModelElement(model1) : takeForward(model1, stamp);
    QDomDocument doc = checkInfo().doc;
    QMap<qint32, HDEdoCheckedInfo> entries = entriesOf(model);
    for (ICadEdo* edo : edos) {
        if (!edo)
            continue;
        const qint32 id = edo->getId();
        const QString checked = edo->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        auto it = entries.find(id);
        // A known id is rewritten in place, a new one is appended below, and marks of entities
        // that are not in the list are kept.
        if (it != entries.end()) {
            it->writeEdoCheckedInfo(edo->getCheckUser(), edo->getCheckDate(), edo->getRemark(),
                                    edo->isChecked());
            continue;
        }
        QDomElement e = doc.createElement("edo");
        e.setAttribute("id", QString::number(id));
        HDXmlUtil::setElementText("checkuser", e, doc, edo->getCheckUser());
        HDXmlUtil::setElementText("checkdate", e, doc, edo->getCheckDate());
        HDXmlUtil::setElementText("remark", e, doc, edo->getRemark());
        HDXmlUtil::setElementText("checked", e, doc, checked);
        model.appendChild(e);
    }
    // The document is already changed at this point, so false means that the new marks are in
    // memory but were not saved.
    return saveCheckInfoFile();
}
