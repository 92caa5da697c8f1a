/*
 * Owns the paint manager and swaps it on request; initialization refreshes the colours once a
 * manager is there.
 */
#include "CommonStylePrivate.h"

#include "CommonPaintManager.h"

namespace HarloRibbon {

CommonStylePrivate::CommonStylePrivate() = default;

CommonStylePrivate::~CommonStylePrivate()
{
    delete m_paintManager;
}

void CommonStylePrivate::setPaintManager(CommonPaintManager* manager)
{
    // Setting the held manager again must not delete it.
    if (manager == m_paintManager)
        return;
    delete m_paintManager;
    m_paintManager = manager;
}

void CommonStylePrivate::createPaintManager()
{
    setPaintManager(new CommonPaintManager(m_style));
}

void CommonStylePrivate::initialization()
{
    if (m_paintManager)
        m_paintManager->modifyColors();
}

} // namespace HarloRibbon
