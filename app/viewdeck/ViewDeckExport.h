/*
 * Gives classes marked VIEWDECK_EXPORT default symbol visibility, so other modules can link them.
 */
#pragma once

#if defined(VIEWDECK_BUILD)
#define VIEWDECK_EXPORT __attribute__((visibility("default")))
#else
#define VIEWDECK_EXPORT __attribute__((visibility("default")))
#endif
