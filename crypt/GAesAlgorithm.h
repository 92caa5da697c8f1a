#pragma once

#include "GCryptAlgorithm.h"

// AES (Rijndael) with a key of 16, 24 or 32 bytes; setRandomKey makes 16.
class VNLCRYPT_EXPORT GAesAlgorithm : public GCryptAlgorithm
{
public:
    GAesAlgorithm(EnEncodeMode mode, EnPaddingType padding);
    ~GAesAlgorithm() override;

    void setRandomKey() override;
    CryptoPP::SymmetricCipher* encryptor(EnEncodeMode mode) override;
    CryptoPP::SymmetricCipher* decryptor(EnEncodeMode mode) override;
};
