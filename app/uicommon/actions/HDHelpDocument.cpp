#include "actions/HDHelpDocument.h"

#include "KVXMessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

bool HDHelpDocument::show(const QString& path, QWidget* parent)
{
    QString problem;
    if (!QFile::exists(path))
        problem = tr("The help file \"%1\" is missing.");
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        problem = tr("No program could show the help file \"%1\".");
    if (problem.isEmpty())
        return true;
    KVXMessageBox::warning(problem.arg(QDir::toNativeSeparators(path)), tr("Help"), parent);
    return false;
}
