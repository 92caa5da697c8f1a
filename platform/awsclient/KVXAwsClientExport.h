/*
 * Makes marked functions visible outside the library when KVXAWSCLIENT_BUILD is defined.
 */
#pragma once

#if defined(KVXAWSCLIENT_BUILD)
#define KVXAWSCLIENT_EXPORT __attribute__((visibility("default")))
#else
#define KVXAWSCLIENT_EXPORT
#endif
