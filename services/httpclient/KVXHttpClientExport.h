/*
 * Marks symbols as visible outside the library while KVXHTTPCLIENT_BUILD is defined, and expands
 * to nothing otherwise.
 */
#pragma once

#if defined(KVXHTTPCLIENT_BUILD)
#define KVXHTTPCLIENT_EXPORT __attribute__((visibility("default")))
#else
#define KVXHTTPCLIENT_EXPORT
#endif
