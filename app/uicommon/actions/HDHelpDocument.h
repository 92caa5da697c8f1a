#pragma once

#include "ContravaUICommonExport.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

// Shows a help document with the desktop's handler for local files; when the file is absent or nothing
// can show it, a message over the given window says so.
class CONTRAVAUICOMMON_EXPORT HDHelpDocument
{
    Q_DECLARE_TR_FUNCTIONS(HDHelpDocument)

public:
    // True when the document was handed to a program that shows it.
    static bool show(const QString& path, QWidget* parent);
};
