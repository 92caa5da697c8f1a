#pragma once

#include "ContravaUICommonExport.h"
#include "KVXDialogUIBase.h"

#include <QPrinter>

class QTextEdit;

// A dialog that shows one HTML document of the library's resources, with Print and Close.
class CONTRAVAUICOMMON_EXPORT ContravaCopyrightFrame : public KVXDialogUIBase
{
    Q_OBJECT

public:
    explicit ContravaCopyrightFrame(QWidget* parent = nullptr);

    void setTitle(const QString& text);
    // Shows the file as HTML; a file that cannot be read leaves the view empty.
    void initCopyRight(const QString& path);

    QTextEdit* textView() const { return m_textView; }
    // The printer Print offers in its dialog (screen resolution).
    QPrinter* printer() { return &m_printer; }

protected slots:
    void onPrintSlot();
    void onCloseSlot();

private:
    void initView();

    QTextEdit* m_textView = nullptr;
    QPrinter m_printer{QPrinter::ScreenResolution};
};
