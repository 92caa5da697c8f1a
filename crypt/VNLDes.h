#pragma once

#include "VNLCryptExport.h"

class QIODevice;

// DES and two-key triple DES (EDE, K1 = bytes 0-7, K2 = bytes 8-15) in ECB mode over buffers and devices.
//
// The stream format: every whole block enciphered, then one final block holding the last r (< 8) data bytes,
// zeros, and r in byte 7; n input bytes become 8 * (n / 8 + 1). Streams are read from the device's current
// position. A short read, or a final block whose count is above 7 (a wrong key or damaged data), throws
// VNLException with code -1.
//
// Returned buffers come from new[]; the caller deletes them.

// Sixteen key bytes (the GBK text "青山绿水白云红日") and a zero byte.
VNLCRYPT_EXPORT extern const unsigned char c_DefDESKey[17];

// A copy of the data plus a zero byte, its whole blocks enciphered or deciphered; null when length is 0.
VNLCRYPT_EXPORT unsigned char* DES(const unsigned char* data, int length, unsigned char* const key,
                                   bool encrypt);
// In place: the whole blocks, then (length % 8 != 0) the last 8 bytes once more; deciphering undoes it.
VNLCRYPT_EXPORT void overlapDES(unsigned char* data, int length, unsigned char* const key, bool encrypt);
VNLCRYPT_EXPORT void DESEncryptStream(QIODevice* input, QIODevice* output, unsigned char* const key,
                                      bool encrypt);
// The stream format over memory: the output bytes and a zero byte.
VNLCRYPT_EXPORT unsigned char* DESEncrypt(const unsigned char* data, int length, unsigned char* const key,
                                          bool encrypt);

VNLCRYPT_EXPORT unsigned char* tripleDES(unsigned char* data, int length, const unsigned char* const key,
                                         bool encrypt);
VNLCRYPT_EXPORT void tripleDESEncryptStream(QIODevice* input, QIODevice* output,
                                            const unsigned char* const key, bool encrypt);
VNLCRYPT_EXPORT unsigned char* tripleDESEncrypt(const unsigned char* data, int length,
                                                unsigned char* const key, bool encrypt);
