// The AES/DES classes: standard answers, modes, keys and IVs, and every way they refuse input.
#include "GAesAlgorithm.h"
#include "GCrypt.h"
#include "GDesAlgorithm.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cryptopp/des.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

namespace {

// The classes carry cipher text in a QString, one character per byte, so this gives the raw bytes
// back.
QByteArray latin1(const QString& s)
{
    return s.toLatin1();
}

unsigned char kAesKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
unsigned char kDesKey[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
// Sixteen bytes fill an AES block; DES takes the first 8.
unsigned char kIv[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

// The AES-128 example of FIPS 197. ECB without padding turns one 16-byte block into exactly one,
// so the output can be compared directly with the published answer.
TEST(Crypt, AesStandardAnswer)
{
    GAesAlgorithm aes(EncodeEcb, PaddingNone);
    aes.setKey(kAesKey, 16);
    const QByteArray bytes = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // The size must be passed: the first byte is 0, and a length found by searching for a
    // terminator would be 0.
    const QString plain = QString::fromLatin1(bytes.constData(), bytes.size());
    const QString cipher = aes.encryptStr(plain);
    EXPECT_EQ(latin1(cipher).toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
    EXPECT_EQ(aes.decryptStr(cipher), plain);
}

TEST(Crypt, DefaultIsDesCbcWithPkcsPadding)
{
    // The default constructor is checked against a separate Crypto++ pipeline, so a change of
    // default algorithm, mode or padding fails here. The 18 characters are padded to 24 bytes.
    GCrypt crypt;
    crypt.setKey(kDesKey, 8, kIv);
    const QString text = QStringLiteral("drawing revision B");
    const QByteArray mine = latin1(crypt.encryptStr(text));

    std::string reference;
    CryptoPP::CBC_Mode<CryptoPP::DES>::Encryption enc(kDesKey, 8, kIv);
    // Passing true pumps the whole text through within the constructor, so reference is complete
    // afterwards. The chain owns the filter and the sink, but enc is held by reference and must
    // outlive it.
    CryptoPP::StringSource(
        std::string("drawing revision B"), true,
        new CryptoPP::StreamTransformationFilter(enc, new CryptoPP::StringSink(reference),
                                                 CryptoPP::StreamTransformationFilter::PKCS_PADDING));
    EXPECT_EQ(mine, QByteArray::fromStdString(reference));
    EXPECT_EQ(crypt.decryptStr(QString::fromLatin1(mine)), text);
}

TEST(Crypt, EveryModeRoundTripsAndCipherTextWithZeroBytesSurvives)
{
    // The numbers are enum values: type 0 is AES and 1 is DES, and modes 0 to 3 cover the four in
    // EnEncodeMode.
    for (int type : {0, 1})
        for (int mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(testing::Message() << "type " << type << " mode " << mode);
            // CFB and OFB are stream modes: Crypto++ pads them only by default (not at all).
            const bool stream = mode == EncodeCfb || mode == EncodeOfb;
            GCrypt crypt(EnAlgorithmType(type), EnEncodeMode(mode), stream ? PaddingDefault : PaddingPkcs);
            crypt.setRandomKey();
            // Sets the generated key again with its explicit length, 16 for AES and 8 for DES. kIv
            // steps in if there is no IV.
            crypt.setKey(crypt.key(), type == 0 ? 16 : 8, crypt.ivKey() ? crypt.ivKey() : kIv);
            // Find texts whose cipher text holds a zero byte: they must come back whole.
            int withZero = 0;
            // A fixed seed gives the same texts on each run, so a failure can be repeated. The
            // unsigned arithmetic wraps by definition.
            uint seed = 7;
            for (int i = 0; i < 200; ++i) {
                QString text;
                for (int k = 0; k < 12; ++k) {
                    seed = seed * 1103515245u + 12345u;
                    // The remainder is 0 to 254, so adding 1 gives 1 to 255.
                    text += QChar(1 + (seed >> 16) % 255); // any Latin-1 character but NUL
                }
                const QString cipher = crypt.encryptStr(text);
                // Failure is reported as a null string, so this separates a refused text from a
                // wrong round trip.
                ASSERT_FALSE(cipher.isNull());
                withZero += latin1(cipher).contains('\0') ? 1 : 0;
                ASSERT_EQ(crypt.decryptStr(cipher), text);
            }
            // Guards the test itself: without a zero byte somewhere the case in question was not
            // exercised. Each combination yields at least 200 * 12 = 2400 cipher bytes, of which
            // about 9 would be zero by chance.
            EXPECT_GT(withZero, 0);
        }
}

TEST(Crypt, RandomKeysAndIvs)
{
    GAesAlgorithm ecb(EncodeEcb, PaddingPkcs);
    ecb.setRandomKey();
    ASSERT_NE(ecb.key(), nullptr);
    // setRandomKey supplies an IV here too, although ECB does not use one.
    ASSERT_NE(ecb.ivKey(), nullptr);
    EXPECT_FALSE(ecb.encryptStr(QStringLiteral("x")).isEmpty());

    // CBC keeps an IV set earlier.
    GAesAlgorithm cbc(EncodeCbc, PaddingPkcs);
    unsigned char mine[16] = {1};
    cbc.setKey(kAesKey, 16, mine);
    cbc.setRandomKey();
    // Compares pointers, not contents: the object still refers to the caller's array, which must
    // therefore outlive its use.
    EXPECT_EQ(cbc.ivKey(), mine);
    // Also a pointer comparison: the random key lives in another buffer than the caller's.
    EXPECT_NE(cbc.key(), kAesKey);

    // Without one it makes one, so the cipher can be used at all.
    GDesAlgorithm fresh(EncodeCbc, PaddingPkcs);
    fresh.setRandomKey();
    EXPECT_NE(fresh.ivKey(), nullptr);
    EXPECT_EQ(fresh.decryptStr(fresh.encryptStr(QStringLiteral("abc"))), QStringLiteral("abc"));
}

TEST(Crypt, SetEncodeModeKeepsTheAlgorithm)
{
    GCrypt crypt(AlgorithmDes, EncodeEcb, PaddingPkcs);
    crypt.setKey(kDesKey, 8);
    crypt.setEncodeMode(AlgorithmAes, EncodeEcb, PaddingPkcs);
    // Still DES: 8-byte blocks, and an AES key length is refused.
    EXPECT_EQ(latin1(crypt.encryptStr(QStringLiteral("abc"))).size(), 8);
    crypt.setKey(kAesKey, 16);
    // The refusal shows up as a null result from encryptStr.
    EXPECT_TRUE(crypt.encryptStr(QStringLiteral("abc")).isNull());
}

// One way of failing: a label for the trace and the steps to run on a fresh AES object in CBC mode
// with PKCS padding. The returned text must be null.
struct Refusal
{
    const char* what;
    std::function<QString(GCryptAlgorithm&)> run;
};

TEST(Crypt, BadInputIsRefusedWithoutExceptions)
{
    const Refusal cases[] = {
        {"no key", [](GCryptAlgorithm& a) { return a.encryptStr(QStringLiteral("x")); }},
        {"wrong key length",
         [](GCryptAlgorithm& a) {
             a.setKey(kAesKey, 5, kIv);
             return a.encryptStr(QStringLiteral("x"));
         }},
        {"missing IV",
         [](GCryptAlgorithm& a) {
             // The object is in CBC mode, which cannot start without an IV.
             a.setKey(kAesKey, 16);
             return a.encryptStr(QStringLiteral("x"));
         }},
        {"cipher text of the wrong length",
         [](GCryptAlgorithm& a) {
             a.setKey(kAesKey, 16, kIv);
             // Three bytes are not a multiple of the 16-byte block.
             return a.decryptStr(QStringLiteral("abc"));
         }},
        {"bad padding",
         [](GCryptAlgorithm& a) {
             a.setKey(kAesKey, 16, kIv);
             const QString cipher = a.encryptStr(QStringLiteral("hello"));
             // Deciphering with another key leaves random-looking bytes at the end, which PKCS
             // padding rejects. By chance about 1 key in 256 would pass, but the fixed keys, IV
             // and text make the outcome the same on each run.
             unsigned char other[16] = {7};
             a.setKey(other, 16, kIv);
             return a.decryptStr(cipher);
         }},
        {"text outside Latin-1",
         [](GCryptAlgorithm& a) {
             a.setKey(kAesKey, 16, kIv);
             // These characters lie above U+00FF and have no single-byte form.
             return a.encryptStr(QString::fromUtf8("图纸"));
         }},
        {"mode outside 0-3",
         [](GCryptAlgorithm& a) {
             a.setKey(kAesKey, 16, kIv);
             a.setEncodeMode(AlgorithmAes, EnEncodeMode(7), PaddingPkcs);
             return a.encryptStr(QStringLiteral("x"));
         }},
        {"type outside 0-1",
         [](GCryptAlgorithm& a) {
             a.setKey(kAesKey, 16, kIv);
             // A valid but different type is ignored, as SetEncodeModeKeepsTheAlgorithm shows; a
             // value outside the enum instead makes the next encryptStr fail.
             a.setEncodeMode(EnAlgorithmType(4), EncodeCbc, PaddingPkcs);
             return a.encryptStr(QStringLiteral("x"));
         }},
        {"padding out of range",
         [](GCryptAlgorithm& a) {
             a.setKey(kAesKey, 16, kIv);
             a.setEncodeMode(AlgorithmAes, EncodeCbc, EnPaddingType(42));
             return a.encryptStr(QStringLiteral("x"));
         }},
        {"no padding, partial block",
         [](GCryptAlgorithm& a) {
             a.setKey(kAesKey, 16, kIv);
             a.setEncodeMode(AlgorithmAes, EncodeCbc, PaddingNone);
             // One byte does not fill a block, and PaddingNone adds nothing to it.
             return a.encryptStr(QStringLiteral("x"));
         }},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case keeps keys and modes of one case from reaching the next.
        GAesAlgorithm aes(EncodeCbc, PaddingPkcs);
        QString result;
        EXPECT_NO_THROW(result = c.run(aes));
        // isNull rather than isEmpty: an empty but non-null text would not count as a refusal. On
        // failure the unexpected bytes are printed as hex.
        EXPECT_TRUE(result.isNull()) << latin1(result).toHex().constData();
    }
    // An unknown type does not stop construction; the operations report it.
    GCrypt none(EnAlgorithmType(9));
    EXPECT_TRUE(none.encryptStr(QStringLiteral("x")).isNull());
    EXPECT_FALSE(none.encryptFile(QStringLiteral("a"), QStringLiteral("b")));
}

TEST(Crypt, Files)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("plan.dxf")),
                  cipher = dir.filePath(QStringLiteral("c")), back = dir.filePath(QStringLiteral("back.dxf"));
    // 100000 is a multiple of 16, so PKCS padding adds a whole block and the cipher text has
    // 100016 bytes. The pattern repeats every 251 bytes, out of step with power-of-two buffers, so
    // a lost or swapped piece would show.
    QByteArray content(100000, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i % 251);
    {
        // The inner scope closes the file, which flushes it before encryptFile reads it.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    GCrypt crypt(AlgorithmAes, EncodeCbc, PaddingPkcs);
    crypt.setRandomKey();
    // The target path comes first and the source second, in both directions.
    ASSERT_TRUE(crypt.encryptFile(cipher, source));
    ASSERT_TRUE(crypt.decryptFile(back, cipher));
    QFile f(back);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);

    const QString missing = dir.filePath(QStringLiteral("missing.dxf"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(crypt.encryptFile(dir.filePath(QStringLiteral("t")), missing));
    // The message is compared character by character, so rewording it in the library breaks this
    // test.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The file " + missing.toStdString() + " is not exist! \n");
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("t"))));

    // A damaged cipher file leaves the target as it was.
    {
        QFile t(back);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("keep me");
        QFile c(cipher);
        ASSERT_TRUE(c.open(QIODevice::ReadWrite));
        // Leaves 100013 bytes, no longer a multiple of 16, so deciphering must fail whatever the
        // key or mode.
        c.resize(c.size() - 3);
    }
    GCrypt ecb(AlgorithmAes, EncodeEcb, PaddingPkcs);
    // The key still belongs to crypt, which has to stay alive here. ECB needs no IV, so the key is
    // enough.
    ecb.setKey(crypt.key(), 16);
    EXPECT_FALSE(ecb.decryptFile(back, cipher));
    QFile kept(back);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old content must survive whole, so the target may not be truncated before deciphering
    // has succeeded.
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST(Crypt, Names)
{
    EXPECT_EQ(GCryptAlgorithm::encodeModeStr(EncodeCbc), QStringLiteral("CBC"));
    EXPECT_EQ(GCryptAlgorithm::encodeModeStr(EncodeEcb), QStringLiteral("ECB"));
    EXPECT_EQ(GCryptAlgorithm::paddingTypeStr(PaddingNone), QStringLiteral("NoPadding"));
    EXPECT_EQ(GCryptAlgorithm::paddingTypeStr(PaddingPkcs), QStringLiteral("PKCS5Padding"));
    // An unknown mode gives empty text instead of failing.
    EXPECT_TRUE(GCryptAlgorithm::encodeModeStr(EnEncodeMode(9)).isEmpty());
}

} // namespace
