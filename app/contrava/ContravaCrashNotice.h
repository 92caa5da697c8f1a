#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// Tells the user at start-up that the previous run crashed and where its report is: the crash itself can
// only write to stderr, which a user who started the program from the desktop never sees.
class ContravaCrashNotice
{
public:
    // The notice for the report at reportPath, opened over the window without blocking the caller; it goes
    // when the user closes it. Null for an empty path: nothing to tell.
    static QMessageBox* show(QWidget* window, const QString& reportPath);
    static QString text(const QString& reportPath);
};
