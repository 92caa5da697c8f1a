#pragma once

#include <RibbonStylePrivate.h>

// The product style's data: the kit's, with the product's paint manager.
class KVXRibbonStylePrivate : public HarloRibbon::RibbonStylePrivate
{
    Q_OBJECT
public:
    KVXRibbonStylePrivate();
    ~KVXRibbonStylePrivate() override;

    void createPaintManager() override;
};
