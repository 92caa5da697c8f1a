#pragma once

#include "ContravaUICommonExport.h"
#include "VNLRibbonStatusBar.h"

#include <QMap>

class QWidget;

// The status bar of every product main window. Its four fields are addressed by number: 0 the user's
// name, 1 the legend of the compare states, 2 the legend of the two compared files, 3 free text (the
// cursor position). Frames reach it through the UI service's IVNLStatusBar.
class CONTRAVAUICOMMON_EXPORT ContravaRibbonStatusBar : public VNLRibbonStatusBar
{
    Q_OBJECT
public:
    enum Field : int
    {
        UserField = 0,
        CompareLegendField = 1,
        FileLegendField = 2,
        TextField = 3
    };

    ContravaRibbonStatusBar();
    ~ContravaRibbonStatusBar() override;

    // Builds the four fields; called once, right after the bar is installed in its window.
    void initCustomBar();
    // Field 0 from the application's current user.
    void updateStatusText();
    // Only the label fields (0 and 3) take text; other numbers are ignored.
    void updateStatusText(int id, const QString& text);
    // Unknown numbers are ignored.
    void setStatusVisible(int id, bool visible);

    // The widget of a field, or null for an unknown number.
    QWidget* field(int id) const { return m_fields.value(id, nullptr); }

private:
    QWidget* makeLegend(const QList<QPair<int, QString>>& entries);

    QMap<int, QWidget*> m_fields;
};
