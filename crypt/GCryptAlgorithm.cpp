/*
 * Runs texts and files through a block cipher. Settings and keys are merely stored when set;
 * transformText() and transformFile() check type and padding, then ask the subclass for a new
 * cipher object through encryptor() or decryptor(). Each then pumps its input through a Crypto++
 * filter that applies the padding, and catches the library's exceptions. Texts gather in memory,
 * while files go through DeviceSink into a QSaveFile.
 */
#include "GCryptAlgorithm.h"

#include "GCryptAlgorithm_p.h"

#include <QFile>
#include <QSaveFile>

#include <cryptopp/files.h>
#include <cryptopp/filters.h>

#include <cstdio>
#include <fstream>

Q_LOGGING_CATEGORY(lcCrypt, "contrava.crypt")

namespace {

// Writes what the filter produces into a Qt device, so the target file can be saved atomically.
class DeviceSink : public CryptoPP::Bufferless<CryptoPP::Sink>
{
public:
    explicit DeviceSink(QIODevice& device) : m_device(device) {}
    // Returning 0 tells Crypto++ that no bytes are left to process. A short write throws, which
    // stops the pump and lets transformFile() cancel the file.
    size_t Put2(const CryptoPP::byte* bytes, size_t length, int, bool) override
    {
        if (length > 0 && m_device.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(length)) !=
                              static_cast<qint64>(length))
            throw CryptoPP::Exception(CryptoPP::Exception::IO_ERROR, "cannot write the target file");
        return 0;
    }

private:
    QIODevice& m_device;
};

// Guards toLatin1(), which cannot keep characters above 0xFF: 0xE9 passes, 0x20AC does not. An
// empty text passes.
bool isLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

GCryptAlgorithm::GCryptAlgorithm(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding)
    : GCryptAlgorithm(*new GCryptAlgorithmPrivate, type, mode, padding)
{
}

// Takes ownership of d, which lets a subclass supply a private part of its own derived type.
GCryptAlgorithm::GCryptAlgorithm(GCryptAlgorithmPrivate& d, EnAlgorithmType type, EnEncodeMode mode,
                                 EnPaddingType padding)
    : d_ptr(&d)
{
    d.owner = this;
    setEncodeMode(type, mode, padding);
}

GCryptAlgorithm::~GCryptAlgorithm() = default;

void GCryptAlgorithm::setEncodeMode(EnAlgorithmType type, EnEncodeMode mode, EnPaddingType padding)
{
    d_ptr->type = type;
    d_ptr->mode = mode;
    d_ptr->padding = padding;
}

// An IV set earlier stays in force; the three-argument form replaces it, even with null.
void GCryptAlgorithm::setKey(unsigned char* key, int length)
{
    d_ptr->key = key;
    d_ptr->keyLength = length;
}

void GCryptAlgorithm::setKey(unsigned char* key, int length, unsigned char* iv)
{
    setKey(key, length);
    d_ptr->iv = iv;
}

unsigned char* GCryptAlgorithm::key() const
{
    return d_ptr->key;
}

unsigned char* GCryptAlgorithm::ivKey() const
{
    return d_ptr->iv;
}

const QString GCryptAlgorithm::encryptStr(const QString& text)
{
    return transformText(text, true);
}

const QString GCryptAlgorithm::decryptStr(const QString& text)
{
    return transformText(text, false);
}

bool GCryptAlgorithm::encryptFile(const QString& target, const QString& source)
{
    return transformFile(target, source, true);
}

bool GCryptAlgorithm::decryptFile(const QString& target, const QString& source)
{
    return transformFile(target, source, false);
}

QString GCryptAlgorithm::encodeModeStr(EnEncodeMode mode)
{
    // Indexed by the mode's value, so the order must follow the enumeration. A value outside 0 to
    // 3 gives a null text.
    static const char* const names[] = {"CBC", "CFB", "ECB", "OFB"};
    return mode >= 0 && mode < 4 ? QString::fromLatin1(names[mode]) : QString();
}

QString GCryptAlgorithm::paddingTypeStr(EnPaddingType padding)
{
    static const char* const names[] = {"NoPadding",          "ZerosPadding", "PKCS5Padding",
                                        "OneAndZerosPadding", "W3CPadding",   "DefaultPadding"};
    return padding >= 0 && padding < 6 ? QString::fromLatin1(names[padding]) : QString();
}

namespace {

// The stored type and padding must be ones the library knows before any cipher is made.
bool settingsValid(const GCryptAlgorithmPrivate& d)
{
    if (d.type != AlgorithmAes && d.type != AlgorithmDes) {
        qCWarning(lcCrypt) << "algorithm type" << int(d.type) << "is not 0 (AES) or 1 (DES)";
        return false;
    }
    // The value is later cast straight to the Crypto++ padding enumeration, so it must be one that
    // exists there. The mode is not tested here but left to the making of the cipher.
    if (d.padding < PaddingNone || d.padding > PaddingDefault) {
        qCWarning(lcCrypt) << "padding" << int(d.padding) << "is not one of 0 to 5";
        return false;
    }
    return true;
}

} // namespace

const QString GCryptAlgorithm::transformText(const QString& text, bool encrypt)
{
    if (!isLatin1(text)) {
        qCWarning(lcCrypt) << "the text has characters outside Latin-1 and is not enciphered";
        return QString();
    }
    if (!settingsValid(*d_ptr))
        return QString();
    // A new cipher for each call starts again from the IV, so the result does not depend on
    // earlier calls.
    CryptoPP::SymmetricCipher* cipher = encrypt ? encryptor(d_ptr->mode) : decryptor(d_ptr->mode);
    if (!cipher)
        return QString();
    const QByteArray input = text.toLatin1();
    std::string output;
    try {
        const auto padding = static_cast<CryptoPP::BlockPaddingSchemeDef::BlockPaddingScheme>(d_ptr->padding);
        // The argument true pumps the whole input inside the constructor, so output is complete
        // when the statement ends. The source owns the filter and the filter owns the sink. With
        // AES in CBC mode and PKCS padding, 5 characters give 16 bytes and 16 characters give 32,
        // because a full last block gets a whole block of padding.
        CryptoPP::StringSource(
            reinterpret_cast<const CryptoPP::byte*>(input.constData()), static_cast<size_t>(input.size()),
            true,
            new CryptoPP::StreamTransformationFilter(*cipher, new CryptoPP::StringSink(output), padding));
    } catch (const CryptoPP::Exception& e) {
        // Whatever reached output before the exception is dropped, so a failed run yields no
        // partial text.
        qCWarning(lcCrypt) << (encrypt ? "enciphering" : "deciphering") << "failed:" << e.what();
        return QString();
    }
    // The explicit length keeps zero bytes inside a cipher text from ending it early.
    QString result = QString::fromLatin1(output.data(), static_cast<int>(output.size()));
    // A null text means failure, so a null result of a successful run is replaced.
    if (result.isNull())
        result = QLatin1String("");
    return result;
}

// The target is opened only after source, settings and cipher have passed, and QSaveFile puts the
// new content in place only in commit(). A failure before that leaves an existing target as it
// was.
bool GCryptAlgorithm::transformFile(const QString& target, const QString& source, bool encrypt)
{
    if (!QFile::exists(source)) {
        std::printf("The file %s is not exist! \n", source.toLocal8Bit().constData());
        std::fflush(stdout);
        return false;
    }
    if (!settingsValid(*d_ptr))
        return false;
    CryptoPP::SymmetricCipher* cipher = encrypt ? encryptor(d_ptr->mode) : decryptor(d_ptr->mode);
    if (!cipher)
        return false;
    std::ifstream in(QFile::encodeName(source).toStdString(), std::ios::binary);
    if (!in) {
        qCWarning(lcCrypt) << "cannot read" << source;
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        qCWarning(lcCrypt) << "cannot write" << target << ":" << out.errorString();
        return false;
    }
    try {
        const auto padding = static_cast<CryptoPP::BlockPaddingSchemeDef::BlockPaddingScheme>(d_ptr->padding);
        // The temporary chain refers to out through its sink and is destroyed at the end of this
        // statement, before commit().
        CryptoPP::FileSource(in, true,
                             new CryptoPP::StreamTransformationFilter(*cipher, new DeviceSink(out), padding));
    } catch (const CryptoPP::Exception& e) {
        qCWarning(lcCrypt) << (encrypt ? "enciphering" : "deciphering") << source << "failed:" << e.what();
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        qCWarning(lcCrypt) << "cannot write" << target << ":" << out.errorString();
        return false;
    }
    return true;
}
