/*
 * Builds the start-up message about an earlier crash and opens it over a window; an empty report
 * path yields no box.
 */
#include "ContravaCrashNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>

QString ContravaCrashNotice::text(const QString& reportPath)
{
    // Both values go in through one arg() call, so a report path that happens to contain "%1" is
    // not substituted a second time.
    return QCoreApplication::translate("ContravaCrashNotice",
                                       "%1 closed unexpectedly the last time it ran.\n\nA crash report was "
                                       "written to:\n%2\n\nPlease send it along when you report the problem.")
        .arg(QGuiApplication::applicationDisplayName(), QDir::toNativeSeparators(reportPath));
}

QMessageBox* ContravaCrashNotice::show(QWidget* window, const QString& reportPath)
{
    if (reportPath.isEmpty())
        return nullptr;
    auto* box = new QMessageBox(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                                text(reportPath), QMessageBox::Ok, window);
    // The box deletes itself on closing, so the returned pointer is good just until then.
    box->setObjectName(QStringLiteral("crashNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The path is there to be copied.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->open();
    return box;
}
