/*
 * Makes marked symbols visible outside the library while it is being built, and expands to nothing
 * for code that uses it.
 */
#pragma once

#if defined(KVXNETWORK_BUILD)
#define KVXNETWORK_EXPORT __attribute__((visibility("default")))
#else
#define KVXNETWORK_EXPORT
#endif
