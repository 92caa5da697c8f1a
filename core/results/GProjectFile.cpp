/*
 * Saves and loads a comparison project as a set of numbered tables in one GTableFile, all working
 * on the same context. save registers the tables, fills the header and writes everything in one
 * go. Loading takes two steps: open checks magic and version, registers the tables that suit the
 * version and reads only the project information; load then reads the rest. Between the two,
 * checkFiles can compare the recorded drawings with those on disk. Results are TableFileCode
 * values, which errorText turns into sentences.
 */
#include "results/GProjectFile.h"

#include "model/GCadModel.h"
#include "results/GCheckSectionTable_11.h"
#include "results/GDifferItems.h"
#include "results/GDifferItemsTable_11.h"
#include "results/GDifferProject.h"
#include "results/GEdoItemsTable_11.h"
#include "results/GEdoItemsTable_12.h"
#include "results/GFileTable.h"
#include "results/GLayerItemsTable_11.h"
#include "results/GProjectInfoTable_11.h"
#include "results/GTableFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {
const char kMagic[] = "ContravaDf";
const int kMajor = 1;
const int kMinor = 2;
} // namespace

GProjectFile::GProjectFile(const QString& path) : m_path(path), m_file(new GTableFile(path)) {}

// The tables point at the context: they go first.
GProjectFile::~GProjectFile()
{
    m_file.reset();
}

int GProjectFile::save(GDifferProject* project)
{
    m_context.project = project;
    // A detail left by an earlier save would otherwise turn up in the message of this one.
    m_context.errorDetail.clear();
    m_file.reset(new GTableFile(m_path));
    m_file->addTable(new GProjectInfoTable_11(&m_context));
    m_file->addTable(new GLayerItemsTable_11(&m_context));
    m_file->addTable(new GDifferItemsTable_11(&m_context));
    m_file->addTable(new GEdoItemsTable_12(&m_context));
    m_file->addTable(new GCheckSectionTable_11(&m_context));
    // The length is given so that the 10 characters go in without the terminating null.
    m_file->setMagic(QByteArray(kMagic, 10));
    m_file->header().major = kMajor;
    m_file->header().minor = kMinor;
    m_file->header().count = 5;
    size_t entities = 0;
    for (ICadModel* model :
         {project ? project->getModel1() : nullptr, project ? project->getModel2() : nullptr})
        entities += model ? size_t(std::max(0, model->getEdoCount())) : 0;
    // Both drawings are counted together, since their entities draw ids from the same table. A
    // negative count is taken as 0, as it would become enormous in size_t.
    m_context.reserveIds(entities);
    return m_file->write();
}

// The minor version decides only the entity table: 1 takes GEdoItemsTable_11, 2 takes
// GEdoItemsTable_12. The other tables serve both versions. A new minor version has to be admitted
// here and in load.
int GProjectFile::registerTables()
{
    const GTableFile::Header& h = m_file->header();
    if (h.major != kMajor || (h.minor != 1 && h.minor != kMinor))
        return TableBadVersion;
    m_file->addTable(new GProjectInfoTable_11(&m_context));
    m_file->addTable(new GLayerItemsTable_11(&m_context));
    m_file->addTable(new GDifferItemsTable_11(&m_context));
    if (h.minor == 1)
        m_file->addTable(new GEdoItemsTable_11(&m_context));
    else
        m_file->addTable(new GEdoItemsTable_12(&m_context));
    m_file->addTable(new GCheckSectionTable_11(&m_context));
    return TableOk;
}

int GProjectFile::open()
{
    m_file.reset(new GTableFile(m_path));
    int rc = m_file->open();
    if (rc != TableOk)
        return rc;
    // Magic comes before version, because the version numbers mean something only in a file of
    // this kind.
    if (m_file->magic() != QByteArray(kMagic, 10))
        return TableBadMagic;
    rc = registerTables();
    return rc != TableOk ? rc : m_file->readTable(1);
}

void GProjectFile::discardLoaded()
{
    // Items go before the models whose entities they hold. Each take call leaves an empty object
    // behind, so the context keeps no half-read material.
    delete m_context.takeLoadedItems();
    delete m_context.takeLoadedModel1();
    delete m_context.takeLoadedModel2();
}

int GProjectFile::load()
{
    // A file refused by open for its version still has its header here, so the test is repeated
    // before any table is read.
    const GTableFile::Header& h = m_file->header();
    if (h.major != kMajor || (h.minor != 1 && h.minor != kMinor))
        return TableBadVersion;
    // The order matters: table 3 gives both loaded models their layers before 4 and 2 are read.
    // The first failing table ends the load and drops what the earlier ones brought in.
    for (int id : {16, 3, 4, 2}) {
        const int rc = m_file->readTable(id);
        if (rc != TableOk) {
            discardLoaded();
            return rc;
        }
    }
    return TableOk;
}

int GProjectFile::checkFiles() const
{
    // The size is cut to 32 bits just as when it was recorded, so a drawing too large for the
    // field still matches itself.
    const auto differs = [](const QString& file, const QString& stamp, qint32 size) {
        const QFileInfo info(file);
        return GProjectContext::stamp(info) != stamp || qint32(info.size()) != size;
    };
    // Tests run in a fixed order and the first hit wins: with drawing 1 changed and drawing 2
    // missing the result is 2, not 3. Missing layout names are reported only when both drawings
    // are present and unchanged.
    const GProjectContext& c = m_context;
    if (c.file1.isEmpty() || !QFileInfo::exists(c.file1))
        return 1;
    if (differs(c.file1, c.stamp1, c.size1))
        return 2;
    if (c.file2.isEmpty() || !QFileInfo::exists(c.file2))
        return 3;
    if (differs(c.file2, c.stamp2, c.size2))
        return 4;
    if (c.layout1.isEmpty())
        return 5;
    if (c.layout2.isEmpty())
        return 6;
    return 0;
}

QString GProjectFile::errorText(int code) const
{
    const QString name = QFileInfo(m_path).fileName();
    switch (code) {
    case TableOk:
        return QString();
    case TableCannotOpen:
        return QStringLiteral("The project file \"%1\" cannot be opened.").arg(name);
    case TableShortRead:
        return QStringLiteral("The project file \"%1\" is damaged or incomplete.").arg(name);
    case TableBadMarker:
        return QStringLiteral("The project file \"%1\" is damaged (check section).").arg(name);
    case TableBadMagic:
        return QStringLiteral("\"%1\" is not a comparison project file.").arg(name);
    case TableNoProjectInfo:
        return QStringLiteral("A drawing of the project is missing on disk.");
    case TableBadId:
    case TableBadLength:
        return QStringLiteral("The project file \"%1\" is damaged (table frame).").arg(name);
    case TableBadVersion:
        return QStringLiteral("The project file \"%1\" was written by an unsupported version.").arg(name);
    // The table that refused the value has put its description into errorDetail.
    case TableValueTooLarge:
        return QStringLiteral("The project cannot be saved: a value does not fit the format (%1).")
            .arg(m_context.errorDetail);
    default:
        return QStringLiteral("The project file \"%1\" could not be processed (code %2).")
            .arg(name)
            .arg(code);
    }
}
