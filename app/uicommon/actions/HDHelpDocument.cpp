/*
 * Tries the desktop's handler first and the registered viewer second; the first failure text set
 * decides both the message and the result.
 */
#include "actions/HDHelpDocument.h"

#include "KVXMessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

HDHelpDocument::Viewer& ownViewer()
{
    // Built on the first call, so a viewer can be registered at any point of start-up.
    static HDHelpDocument::Viewer viewer;
    return viewer;
}

} // namespace

bool HDHelpDocument::show(const QString& path, QWidget* parent)
{
    QString problem;
    if (!QFile::exists(path))
        problem = tr("The help file \"%1\" is missing.");
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)) && !showInOwnViewer(path))
        problem = tr("No program could show the help file \"%1\".");
    if (problem.isEmpty())
        return true;
    KVXMessageBox::warning(problem.arg(QDir::toNativeSeparators(path)), tr("Help"), parent);
    return false;
}

void HDHelpDocument::setOwnViewer(Viewer viewer)
{
    ownViewer() = std::move(viewer);
}

bool HDHelpDocument::showInOwnViewer(const QString& path)
{
    // A desktop without a PDF program still has ours.
    const Viewer& viewer = ownViewer();
    // The empty test comes first because calling an empty std::function throws; "HELP.PDF" passes
    // the suffix test as well.
    return viewer && QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 &&
           viewer(path);
}
