/*
 * Makes marked classes visible outside the library when KVXLICENSE_BUILD is defined.
 */
#pragma once

#if defined(KVXLICENSE_BUILD)
#define KVXLICENSE_EXPORT __attribute__((visibility("default")))
#else
#define KVXLICENSE_EXPORT
#endif
