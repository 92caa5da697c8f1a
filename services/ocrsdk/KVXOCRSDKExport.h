/*
 * Marks classes as exported while KVXOCRSDK_BUILD is defined, otherwise expands to nothing.
 */
#pragma once

#if defined(KVXOCRSDK_BUILD)
#define KVXOCRSDK_EXPORT __attribute__((visibility("default")))
#else
#define KVXOCRSDK_EXPORT
#endif
