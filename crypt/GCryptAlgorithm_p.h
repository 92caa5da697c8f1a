/*
 * Holds the state behind the cipher classes and makes Crypto++ cipher objects from it. The base
 * part keeps the settings and the pointers to key and IV; the template adds what depends on the
 * cipher type. setRandomKey() points key and iv at the object's own arrays, and make() reads the
 * pointers whoever set them, so a key must be set first, and an IV for modes other than ECB.
 */
#pragma once

#include "GCryptAlgorithm.h"

#include <QLoggingCategory>

#include <cryptopp/modes.h>
#include <cryptopp/osrng.h>
#include <cryptopp/seckey.h>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcCrypt)

struct GCryptAlgorithmPrivate
{
    // Virtual because the owner deletes the derived part, with its cipher objects, through a
    // pointer to this base.
    virtual ~GCryptAlgorithmPrivate() = default;

    GCryptAlgorithm* owner = nullptr;
    // Points at the caller's bytes or at heldKey, so it is not freed here; iv works the same way
    // with heldIv.
    unsigned char* key = nullptr;
    unsigned char* iv = nullptr;
    int keyLength = 0;
    EnAlgorithmType type = AlgorithmDes;
    EnEncodeMode mode = EncodeCbc;
    EnPaddingType padding = PaddingPkcs;
};

// The part AES and DES share: the last cipher objects made, and the key and IV setRandomKey made.
template <class Cipher> struct GBlockCipherPrivate : GCryptAlgorithmPrivate
{
    // Also the number of bytes the modes read from iv: 16 for AES, 8 for DES.
    static constexpr int kBlock = Cipher::BLOCKSIZE;
    static constexpr int kRandomKey = Cipher::DEFAULT_KEYLENGTH;

    std::unique_ptr<CryptoPP::SymmetricCipher> lastEncryptor;
    std::unique_ptr<CryptoPP::SymmetricCipher> lastDecryptor;
    // key and iv may point into these arrays, so they must live as long as the object and a copy
    // of the struct would still point at the original.
    unsigned char heldKey[kRandomKey] = {};
    unsigned char heldIv[kBlock] = {};

    void setRandomKey()
    {
        // Seeds the generator with 32 bytes from the system's non-blocking random source.
        CryptoPP::AutoSeededRandomPool pool(false, 32);
        pool.GenerateBlock(heldKey, sizeof heldKey);
        key = heldKey;
        keyLength = kRandomKey;
        // CBC keeps an IV set earlier; without one the cipher could not be made at all.
        if (mode != EncodeCbc || !iv) {
            pool.GenerateBlock(heldIv, sizeof heldIv);
            iv = heldIv;
        }
    }

    // Null with a warning when the stored values make no cipher for the mode.
    CryptoPP::SymmetricCipher* make(EnEncodeMode m, bool encrypt)
    {
        std::unique_ptr<CryptoPP::SymmetricCipher> cipher;
        // StaticGetValidKeyLength() returns the nearest length the cipher accepts, so only a valid
        // length comes back unchanged: for AES 24 stays 24, but 20 gives 24 and is refused. The
        // sign test comes first because a negative length would turn into a huge size_t.
        if (!key || keyLength <= 0 ||
            Cipher::StaticGetValidKeyLength(static_cast<size_t>(keyLength)) !=
                static_cast<size_t>(keyLength)) {
            qCWarning(lcCrypt) << "no key, or a key of" << keyLength << "bytes, for this cipher";
            return nullptr;
        }
        if (m != EncodeEcb && !iv) {
            qCWarning(lcCrypt) << "the cipher mode needs an IV and none is set";
            return nullptr;
        }
        const size_t len = static_cast<size_t>(keyLength);
        try {
            switch (m) {
            case EncodeCbc:
                // Encryption and Decryption are different types, so each arm is wrapped in the
                // base pointer to give the conditional one type.
                cipher = encrypt ? std::unique_ptr<CryptoPP::SymmetricCipher>(
                                       new typename CryptoPP::CBC_Mode<Cipher>::Encryption(key, len, iv))
                                 : std::unique_ptr<CryptoPP::SymmetricCipher>(
                                       new typename CryptoPP::CBC_Mode<Cipher>::Decryption(key, len, iv));
                break;
            case EncodeCfb:
                cipher = encrypt ? std::unique_ptr<CryptoPP::SymmetricCipher>(
                                       new typename CryptoPP::CFB_Mode<Cipher>::Encryption(key, len, iv))
                                 : std::unique_ptr<CryptoPP::SymmetricCipher>(
                                       new typename CryptoPP::CFB_Mode<Cipher>::Decryption(key, len, iv));
                break;
            case EncodeEcb:
                cipher = encrypt ? std::unique_ptr<CryptoPP::SymmetricCipher>(
                                       new typename CryptoPP::ECB_Mode<Cipher>::Encryption(key, len))
                                 : std::unique_ptr<CryptoPP::SymmetricCipher>(
                                       new typename CryptoPP::ECB_Mode<Cipher>::Decryption(key, len));
                break;
            case EncodeOfb: // one object serves both directions
                cipher.reset(new typename CryptoPP::OFB_Mode<Cipher>::Encryption(key, len, iv));
                break;
            default:
                qCWarning(lcCrypt) << "cipher mode" << int(m) << "is not one of 0 to 3";
                return nullptr;
            }
        } catch (const CryptoPP::Exception& e) {
            qCWarning(lcCrypt) << "cannot make the cipher:" << e.what();
            return nullptr;
        }
        // Storing the new cipher deletes the previous one for the same direction, so a pointer
        // from an earlier call must no longer be used. The other direction has its own slot and is
        // untouched.
        auto& slot = encrypt ? lastEncryptor : lastDecryptor;
        slot = std::move(cipher);
        return slot.get();
    }
};
