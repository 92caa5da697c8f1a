#pragma once

#include "ContravaUICommonExport.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class QWidget;

// Shows a help document with the desktop's handler for local files, or when that has no program for a PDF
// document, in the program's own viewer; when the file is absent or nothing can show it, a message over
// the given window says so.
class CONTRAVAUICOMMON_EXPORT HDHelpDocument
{
    Q_DECLARE_TR_FUNCTIONS(HDHelpDocument)

public:
    // Opens a PDF file in the program's own viewer; false when it cannot.
    using Viewer = std::function<bool(const QString& path)>;

    // True when the document was handed to a program that shows it.
    static bool show(const QString& path, QWidget* parent);
    // The program's own viewer (GUI thread); an empty one takes it away again.
    static void setOwnViewer(Viewer viewer);

private:
    static bool showInOwnViewer(const QString& path);
};
