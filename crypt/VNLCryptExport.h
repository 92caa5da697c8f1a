/*
 * Gives marked symbols default visibility when VNLCRYPT_BUILD is defined.
 */
#pragma once

#if defined(VNLCRYPT_BUILD)
#define VNLCRYPT_EXPORT __attribute__((visibility("default")))
#else
#define VNLCRYPT_EXPORT
#endif
