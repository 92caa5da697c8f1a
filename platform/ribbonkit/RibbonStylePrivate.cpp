/*
 * Casts the installed paint manager to its ribbon interface, installs the 2013 one on request and
 * derives row height from a font.
 */
#include "RibbonStylePrivate.h"

#include "RibbonPaintManager2013.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace HarloRibbon {

RibbonStylePrivate::RibbonStylePrivate() = default;
RibbonStylePrivate::~RibbonStylePrivate() = default;

RibbonPaintManagerInterface* RibbonStylePrivate::ribbonPaintManager() const
{
    // Null when the installed manager lacks the ribbon interface.
    return dynamic_cast<RibbonPaintManagerInterface*>(paintManager());
}

int RibbonStylePrivate::rowHeight(const QWidget* widget) const
{
    const int font = widget ? widget->fontMetrics().height() : QFontMetrics(QApplication::font()).height();
    // A font 12 high gives 22; one 17 high gives 25.
    return qMax(22, font + 8);
}

void RibbonStylePrivate::createPaintManager()
{
    setPaintManager(new RibbonPaintManager2013(baseStyle()));
}

} // namespace HarloRibbon
