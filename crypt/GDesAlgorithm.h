/*
 * Declares the DES variant of the cipher base; it fixes the algorithm and leaves mode and padding
 * to the constructor's caller.
 */
#pragma once

#include "GCryptAlgorithm.h"

// DES with an 8-byte key.
class VNLCRYPT_EXPORT GDesAlgorithm : public GCryptAlgorithm
{
public:
    GDesAlgorithm(EnEncodeMode mode, EnPaddingType padding);
    ~GDesAlgorithm() override;

    void setRandomKey() override;
    CryptoPP::SymmetricCipher* encryptor(EnEncodeMode mode) override;
    CryptoPP::SymmetricCipher* decryptor(EnEncodeMode mode) override;
};
