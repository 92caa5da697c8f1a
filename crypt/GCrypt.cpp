/*
 * Passes key, text and file calls on to one cipher algorithm object, which the constructor picks
 * by type. The calls that change or use the algorithm go through checked(), which logs a warning
 * if there is none; they then do nothing or report failure. A caller sets a key, and an IV where
 * the mode needs one, before enciphering or deciphering.
 */
#include "GCrypt.h"

#include "GAesAlgorithm.h"
#include "GCryptAlgorithm_p.h"
#include "GDesAlgorithm.h"

struct GCryptPrivate
{
    GCrypt* owner = nullptr;
    std::unique_ptr<GCryptAlgorithm> algorithm;
};

namespace {

// May return null after the warning, so its callers test the result.
GCryptAlgorithm* checked(GCryptPrivate* d)
{
    if (!d->algorithm)
        qCWarning(lcCrypt) << "no cipher: the algorithm type was not 0 (AES) or 1 (DES)";
    return d->algorithm.get();
}

} // namespace

GCrypt::GCrypt(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding) : d_ptr(new GCryptPrivate)
{
    d_ptr->owner = this;
    d_ptr->algorithm.reset(createAlgorithm(type, mode, padding));
}

// Defined here because GCryptPrivate must be a complete type where it is deleted.
GCrypt::~GCrypt() = default;

// The caller owns the new object. A number cast to the enumeration that matches neither case falls
// through to null.
GCryptAlgorithm* GCrypt::createAlgorithm(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding)
{
    switch (type) {
    case AlgorithmAes:
        return new GAesAlgorithm(mode, padding);
    case AlgorithmDes:
        return new GDesAlgorithm(mode, padding);
    }
    return nullptr;
}

void GCrypt::setEncodeMode(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding)
{
    if (auto* a = checked(d_func()))
        a->setEncodeMode(type, mode, padding);
}

void GCrypt::setRandomKey()
{
    if (auto* a = checked(d_func()))
        a->setRandomKey();
}

void GCrypt::setKey(unsigned char* key, int length)
{
    if (auto* a = checked(d_func()))
        a->setKey(key, length);
}

void GCrypt::setKey(unsigned char* key, int length, unsigned char* iv)
{
    if (auto* a = checked(d_func()))
        a->setKey(key, length, iv);
}

// Asks without a warning; null means that there is no algorithm or no key.
unsigned char* GCrypt::key() const
{
    return d_ptr->algorithm ? d_ptr->algorithm->key() : nullptr;
}

unsigned char* GCrypt::ivKey() const
{
    return d_ptr->algorithm ? d_ptr->algorithm->ivKey() : nullptr;
}

QString GCrypt::encryptStr(const QString& text)
{
    auto* a = checked(d_func());
    return a ? a->encryptStr(text) : QString();
}

QString GCrypt::decryptStr(const QString& text)
{
    auto* a = checked(d_func());
    return a ? a->decryptStr(text) : QString();
}

bool GCrypt::encryptFile(const QString& target, const QString& source)
{
    auto* a = checked(d_func());
    return a && a->encryptFile(target, source);
}

bool GCrypt::decryptFile(const QString& target, const QString& source)
{
    auto* a = checked(d_func());
    return a && a->decryptFile(target, source);
}
