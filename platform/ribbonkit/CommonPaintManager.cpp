/*
 * Keeps the style as a plain pointer and asks it for its private object on each call, so a
 * replaced private object is followed.
 */
#include "CommonPaintManager.h"

#include "CommonStyle.h"
#include "CommonStylePrivate.h"

namespace HarloRibbon {

CommonPaintManager::CommonPaintManager(CommonStyle* style) : m_style(style) {}

CommonPaintManager::~CommonPaintManager() = default;

void CommonPaintManager::modifyColors() {}

StyleColorTable& CommonPaintManager::colors() const
{
    return m_style->stylePrivate()->colorTable();
}

} // namespace HarloRibbon
