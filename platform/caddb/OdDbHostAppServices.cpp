/*
 * The program's way in to the database: it starts and stops the importer by counting users, and
 * passes requests to read a drawing on to DatabaseLoader after refusing an empty name.
 */
#include "OdDbHostAppServices.h"

#include "DatabaseLoader.h"

#include "WQCADImporter.h"

#include <QString>

#include <atomic>

namespace caddb {

namespace {
// The balance of starts and stops; once it is back at zero, the next odInitialize starts the
// importer again.
std::atomic<int> s_initialized{0};
} // namespace

OdDbHostAppServices::~OdDbHostAppServices() = default;
OdDbSystemServices::~OdDbSystemServices() = default;

OdDbDatabasePtr OdDbHostAppServices::readFile(const OdString& fileName, bool, bool, Oda::FileShareMode,
                                              const OdString&) const
{
    if (fileName.isEmpty())
        throw OdError(eCantOpenFile, "no file name");
    return DatabaseLoader::read(QString::fromStdWString(fileName.str()));
}

OdDbDatabasePtr OdDbHostAppServices::readFile(const OdString& fileName,
                                              const std::function<bool(int percent)>& progress) const
{
    if (fileName.isEmpty())
        throw OdError(eCantOpenFile, "no file name");
    return DatabaseLoader::read(QString::fromStdWString(fileName.str()), progress);
}

void odInitialize(OdDbSystemServices*)
{
    // The importer counts its users; the database is one of them for as long as the program runs.
    if (s_initialized.fetch_add(1) == 0)
        WQInitTeigha();
}

void odUninitialize()
{
    // fetch_sub returns the count before the subtraction, so 1 means that the last user is
    // leaving.
    if (s_initialized.fetch_sub(1) == 1)
        WQUnInitTeigha();
}

int odInitializeCount()
{
    return s_initialized.load();
}

} // namespace caddb
