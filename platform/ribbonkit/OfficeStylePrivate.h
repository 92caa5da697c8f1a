#pragma once

#include "CommonStylePrivate.h"
#include "HarloRibbonExport.h"

namespace HarloRibbon {

class OfficePaintManagerInterface;

// The office style's data: the current theme, and its paint manager seen as an office one.
class HARLORIBBON_EXPORT OfficeStylePrivate : public CommonStylePrivate
{
    Q_OBJECT
public:
    static constexpr int kDefaultTheme = 5; // Office2010Silver

    OfficeStylePrivate();
    ~OfficeStylePrivate() override;

    int theme() const { return m_theme; }
    void setTheme(int theme) { m_theme = theme; }
    OfficePaintManagerInterface* officePaintManager() const;

    void createPaintManager() override;

private:
    int m_theme = kDefaultTheme;
};

} // namespace HarloRibbon
