/*
 * createPaintManager() hands the kit's setPaintManager() a new painter built over whatever
 * baseStyle() returns at that moment.
 */
#include "KVXRibbonStylePrivate.h"

#include "KVXRibbonPaintManager.h"

KVXRibbonStylePrivate::KVXRibbonStylePrivate() = default;
KVXRibbonStylePrivate::~KVXRibbonStylePrivate() = default;

void KVXRibbonStylePrivate::createPaintManager()
{
    setPaintManager(new KVXRibbonPaintManager(baseStyle()));
}
