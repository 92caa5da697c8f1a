/*
 * Creates the 2013 paint manager for the style and hands it back as an office one, or as null when
 * the current manager lacks that interface.
 */
#include "OfficeStylePrivate.h"

#include "OfficePaintManager2013.h"

namespace HarloRibbon {

OfficeStylePrivate::OfficeStylePrivate() = default;
OfficeStylePrivate::~OfficeStylePrivate() = default;

OfficePaintManagerInterface* OfficeStylePrivate::officePaintManager() const
{
    return dynamic_cast<OfficePaintManagerInterface*>(paintManager());
}

void OfficeStylePrivate::createPaintManager()
{
    setPaintManager(new OfficePaintManager2013(baseStyle()));
}

} // namespace HarloRibbon
