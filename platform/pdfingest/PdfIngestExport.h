#pragma once

#if defined(PDFINGEST_BUILD)
#define PDFINGEST_EXPORT __attribute__((visibility("default")))
#else
#define PDFINGEST_EXPORT
#endif
