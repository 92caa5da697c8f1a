#pragma once

#include "HarloRibbonExport.h"
#include "OfficeStylePrivate.h"

class QWidget;

namespace HarloRibbon {

class RibbonPaintManagerInterface;

// The ribbon style's data: its paint manager seen as a ribbon one, and the height of one row
// of ribbon controls.
class HARLORIBBON_EXPORT RibbonStylePrivate : public OfficeStylePrivate
{
    Q_OBJECT
public:
    RibbonStylePrivate();
    ~RibbonStylePrivate() override;

    RibbonPaintManagerInterface* ribbonPaintManager() const;
    // One row of small ribbon controls, for the widget's font (the application font without one).
    int rowHeight(const QWidget* widget = nullptr) const;

    void createPaintManager() override;
};

} // namespace HarloRibbon
