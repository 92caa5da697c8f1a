#pragma once

#include "HarloRibbonExport.h"

#include <QObject>

namespace HarloRibbon {

class CommonStyle;
class StyleColorTable;

// What every paint manager has: the style it draws for, whose private object keeps it and the
// colour table. modifyColors refreshes the colours it needs (after creation and each theme change).
class HARLORIBBON_EXPORT CommonPaintManager : public QObject
{
    Q_OBJECT
public:
    explicit CommonPaintManager(CommonStyle* style);
    ~CommonPaintManager() override;

    CommonStyle* baseStyle() const { return m_style; }
    virtual void modifyColors();

protected:
    StyleColorTable& colors() const;

private:
    CommonStyle* m_style;
};

} // namespace HarloRibbon
