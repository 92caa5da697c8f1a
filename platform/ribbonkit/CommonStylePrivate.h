#pragma once

#include "HarloRibbonExport.h"
#include "StyleColorTable.h"
#include "StyleHelper.h"

#include <QObject>

namespace HarloRibbon {

class CommonPaintManager;
class CommonStyle;

// The style's data: its paint manager (owned), the colour table and the colour-file reader.
// A style derived from the kit puts a private object of its own in place of the kit's; its
// createPaintManager then provides the paint manager.
class HARLORIBBON_EXPORT CommonStylePrivate : public QObject
{
    Q_OBJECT
public:
    CommonStylePrivate();
    ~CommonStylePrivate() override;

    CommonStyle* baseStyle() const { return m_style; }
    void setBaseStyle(CommonStyle* style) { m_style = style; }

    // Takes ownership; a paint manager held before is deleted.
    void setPaintManager(CommonPaintManager* manager);
    CommonPaintManager* paintManager() const { return m_paintManager; }

    // Provides the paint manager through setPaintManager.
    virtual void createPaintManager();
    // Brings the colours up to date (the paint manager's modifyColors).
    virtual void initialization();

    StyleColorTable& colorTable() { return m_colors; }
    const StyleColorTable& colorTable() const { return m_colors; }
    StyleHelper& styleHelper() { return m_helper; }

private:
    CommonStyle* m_style = nullptr;
    CommonPaintManager* m_paintManager = nullptr;
    StyleColorTable m_colors;
    StyleHelper m_helper;
};

} // namespace HarloRibbon
