#pragma once

#include "GCryptTypes.h"
#include "VNLCryptExport.h"

#include <QString>

#include <memory>

namespace CryptoPP {
class SymmetricCipher;
}

struct GCryptAlgorithmPrivate;

// A block cipher in one of four modes with a padding scheme, enciphering Latin-1 texts and files.
//
// Keys and IVs given through setKey stay the caller's and must outlive their use; setRandomKey makes its own,
// held by the object. Every failure (no key or IV, a key of the wrong length, a mode, type or padding out of
// range, cipher text of the wrong length or with bad padding, unreadable or unwritable files) gives a null
// text or false and one warning line; no Crypto++ exception leaves the object.
class VNLCRYPT_EXPORT GCryptAlgorithm
{
public:
    virtual ~GCryptAlgorithm();
    GCryptAlgorithm(const GCryptAlgorithm&) = delete;
    GCryptAlgorithm& operator=(const GCryptAlgorithm&) = delete;

    // A new random key (16 bytes for AES, 8 for DES) and, unless an IV is held in CBC mode, a new IV.
    virtual void setRandomKey() = 0;
    // A new cipher object for the mode from the key, its length and the IV, owned by this object until the
    // next call; null when they do not make one.
    virtual CryptoPP::SymmetricCipher* encryptor(EnEncodeMode mode) = 0;
    virtual CryptoPP::SymmetricCipher* decryptor(EnEncodeMode mode) = 0;

    void setEncodeMode(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding);
    void setKey(unsigned char* key, int length);
    void setKey(unsigned char* key, int length, unsigned char* iv);
    unsigned char* key() const;
    unsigned char* ivKey() const;

    // Every byte of the result is one Latin-1 character, so cipher texts round-trip; a text with characters
    // outside Latin-1 is refused.
    const QString encryptStr(const QString& text);
    const QString decryptStr(const QString& text);
    // target is written (atomically), source read.
    bool encryptFile(const QString& target, const QString& source);
    bool decryptFile(const QString& target, const QString& source);

    static QString encodeModeStr(EnEncodeMode mode);
    static QString paddingTypeStr(EnPaddingType padding);

protected:
    GCryptAlgorithm(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding);
    GCryptAlgorithm(GCryptAlgorithmPrivate& d, EnAlgorithmType type, EnEncodeMode mode,
                    EnPaddingType padding);

    GCryptAlgorithmPrivate* d_func() { return d_ptr.get(); }
    const GCryptAlgorithmPrivate* d_func() const { return d_ptr.get(); }

private:
    const QString transformText(const QString& text, bool encrypt);
    bool transformFile(const QString& target, const QString& source, bool encrypt);

    std::unique_ptr<GCryptAlgorithmPrivate> d_ptr;
};
