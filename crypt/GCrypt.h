#pragma once

#include "GCryptTypes.h"
#include "VNLCryptExport.h"

#include <QString>

#include <memory>

class GCryptAlgorithm;
struct GCryptPrivate;

// Enciphers texts and files with the algorithm chosen at construction (AES or DES); by default DES in CBC
// mode with PKCS padding. An unknown algorithm type makes no algorithm: every operation then fails.
class VNLCRYPT_EXPORT GCrypt
{
public:
    explicit GCrypt(EnAlgorithmType type = AlgorithmDes, EnEncodeMode mode = EncodeCbc,
                    EnPaddingType padding = PaddingPkcs);
    ~GCrypt();
    GCrypt(const GCrypt&) = delete;
    GCrypt& operator=(const GCrypt&) = delete;

    // Stores the values; the algorithm object stays the one made at construction.
    void setEncodeMode(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding);
    void setRandomKey();
    void setKey(unsigned char* key, int length);
    void setKey(unsigned char* key, int length, unsigned char* iv);
    unsigned char* key() const;
    unsigned char* ivKey() const;
    QString encryptStr(const QString& text);
    QString decryptStr(const QString& text);
    bool encryptFile(const QString& target, const QString& source);
    bool decryptFile(const QString& target, const QString& source);

private:
    static GCryptAlgorithm* createAlgorithm(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding);
    GCryptPrivate* d_func() { return d_ptr.get(); }
    const GCryptPrivate* d_func() const { return d_ptr.get(); }

    std::unique_ptr<GCryptPrivate> d_ptr;
};
