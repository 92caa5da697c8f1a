/*
 * Binds the general cipher class to Crypto++'s AES: key making and both cipher directions are
 * handed to the shared template in the private part.
 */
#include "GAesAlgorithm.h"

#include "GCryptAlgorithm_p.h"

#include <cryptopp/aes.h>

struct GAesAlgorithmPrivate : GBlockCipherPrivate<CryptoPP::AES>
{
};

namespace {
GAesAlgorithmPrivate* aes(GCryptAlgorithmPrivate* d)
{
    // The cast holds because the constructor below hands the base class a GAesAlgorithmPrivate.
    return static_cast<GAesAlgorithmPrivate*>(d);
}
} // namespace

GAesAlgorithm::GAesAlgorithm(EnEncodeMode mode, EnPaddingType padding)
    : GCryptAlgorithm(*new GAesAlgorithmPrivate, AlgorithmAes, mode, padding)
{
}

GAesAlgorithm::~GAesAlgorithm() = default;

void GAesAlgorithm::setRandomKey()
{
    aes(d_func())->setRandomKey();
}

CryptoPP::SymmetricCipher* GAesAlgorithm::encryptor(EnEncodeMode mode)
{
    return aes(d_func())->make(mode, true);
}

CryptoPP::SymmetricCipher* GAesAlgorithm::decryptor(EnEncodeMode mode)
{
    return aes(d_func())->make(mode, false);
}
