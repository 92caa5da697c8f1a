/*
 * Plugs Crypto++'s DES into the shared cipher base. The constructor hands the base a private
 * object built for DES, and the overrides cast that object back to reach its key generation and
 * cipher creation.
 */
#include "GDesAlgorithm.h"

#include "GCryptAlgorithm_p.h"

#include <cryptopp/des.h>

struct GDesAlgorithmPrivate : GBlockCipherPrivate<CryptoPP::DES>
{
};

namespace {
GDesAlgorithmPrivate* des(GCryptAlgorithmPrivate* d)
{
    // Valid because the constructor below installs a GDesAlgorithmPrivate.
    return static_cast<GDesAlgorithmPrivate*>(d);
}
} // namespace

GDesAlgorithm::GDesAlgorithm(EnEncodeMode mode, EnPaddingType padding)
    : GCryptAlgorithm(*new GDesAlgorithmPrivate, AlgorithmDes, mode, padding)
{
}

GDesAlgorithm::~GDesAlgorithm() = default;

void GDesAlgorithm::setRandomKey()
{
    des(d_func())->setRandomKey();
}

CryptoPP::SymmetricCipher* GDesAlgorithm::encryptor(EnEncodeMode mode)
{
    return des(d_func())->make(mode, true);
}

CryptoPP::SymmetricCipher* GDesAlgorithm::decryptor(EnEncodeMode mode)
{
    return des(d_func())->make(mode, false);
}
