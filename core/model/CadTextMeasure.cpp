/*
 * Holds the installed measuring function in one atomic pointer, where the release store pairs with
 * the acquire load.
 */
#include "model/CadTextMeasure.h"

#include <atomic>

namespace {
std::atomic<CadTextMeasureFunc> g_measure{nullptr};
}

void setCadTextMeasureFunc(CadTextMeasureFunc func)
{
    g_measure.store(func, std::memory_order_release);
}

CadTextMeasureFunc cadTextMeasureFunc()
{
    return g_measure.load(std::memory_order_acquire);
}
