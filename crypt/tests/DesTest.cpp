// DES and triple DES: the standard's answers, the stream format and its damaged forms.
#include "VNLDes.h"
#include "VNLException.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextCodec>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes hex(const char* text)
{
    const QByteArray bytes = QByteArray::fromHex(text);
    return Bytes(bytes.begin(), bytes.end());
}

unsigned char kKey[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};

// Takes ownership of a buffer from new[] and frees it once the copy is made. A null buffer gives
// an empty vector; otherwise size must not exceed the allocation.
Bytes take(unsigned char* owned, size_t size)
{
    std::unique_ptr<unsigned char[]> guard(owned);
    return owned ? Bytes(owned, owned + size) : Bytes();
}

// The alphabet repeated, so 13 bytes are 'a' to 'm' and each position has a known value.
Bytes plain(int n)
{
    Bytes b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        b[static_cast<size_t>(i)] = static_cast<unsigned char>('a' + i % 26);
    return b;
}

TEST(Des, StandardAnswerAndParityBitsIgnored)
{
    // The classic worked example: key 133457799BBCDFF1, 0123456789ABCDEF -> 85E813540F0AB405.
    const Bytes p = hex("0123456789ABCDEF");
    EXPECT_EQ(take(DES(p.data(), 8, kKey, true), 8), hex("85E813540F0AB405"));
    unsigned char flipped[8];
    // The lowest bit of each key byte is the parity bit, which DES leaves out of its key schedule,
    // so flipping all eight must give the same cipher text.
    for (int i = 0; i < 8; ++i)
        flipped[i] = kKey[i] ^ 1;
    EXPECT_EQ(take(DES(p.data(), 8, flipped, true), 8), hex("85E813540F0AB405"));
    const Bytes c = hex("85E813540F0AB405");
    EXPECT_EQ(take(DES(c.data(), 8, kKey, false), 8), p);
}

TEST(Des, BufferFunctions)
{
    const Bytes p = plain(13);
    // Kept as a raw pointer because the test also looks at the zero byte after the data, at index
    // 13.
    unsigned char* out = DES(p.data(), 13, kKey, true);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out[13], 0);
    EXPECT_EQ(Bytes(out + 8, out + 13), Bytes(p.begin() + 8, p.end())); // the tail stays as it was
    EXPECT_EQ(Bytes(out, out + 8), take(DES(p.data(), 8, kKey, true), 8));
    delete[] out;
    EXPECT_EQ(DES(p.data(), 0, kKey, true), nullptr);
    EXPECT_EQ(tripleDES(nullptr, 8, c_DefDESKey, true), nullptr);

    // Triple DES with K1 = K2 is single DES.
    unsigned char twice[16];
    // EDE enciphers with K1, deciphers with K2 and enciphers with K1. With equal halves the second
    // step cancels the first, leaving one DES encryption.
    std::memcpy(twice, kKey, 8);
    std::memcpy(twice + 8, kKey, 8);
    Bytes q = plain(16);
    EXPECT_EQ(take(tripleDES(q.data(), 16, twice, true), 16), take(DES(q.data(), 16, kKey, true), 16));
}

TEST(Des, OverlapEnciphersTheTailOverTheLastBlock)
{
    Bytes data = plain(13);
    const Bytes original = data;
    overlapDES(data.data(), 13, kKey, true);
    // The expected bytes are built by hand from single-block DES calls, in the order overlapDES
    // uses when enciphering.
    Bytes expect = original;
    Bytes first = take(DES(expect.data(), 8, kKey, true), 8);
    std::copy(first.begin(), first.end(), expect.begin());
    // The tail block starts at 13 - 8 = 5. Its bytes 5-7 are already cipher text and are
    // enciphered a second time, so the first block must be in place by now.
    Bytes last = take(DES(expect.data() + 5, 8, kKey, true), 8);
    std::copy(last.begin(), last.end(), expect.begin() + 5);
    EXPECT_EQ(data, expect);
    overlapDES(data.data(), 13, kKey, false);
    EXPECT_EQ(data, original);

    // Less than one block cannot be enciphered in place and stays unchanged.
    Bytes small = plain(7);
    overlapDES(small.data(), 7, kKey, true);
    EXPECT_EQ(small, plain(7));
    // Passes if the call returns without touching the null pointer.
    overlapDES(nullptr, 16, kKey, true);
}

// A data length and the stream length it must give, 8 * (length / 8 + 1): 13 becomes 16 and 1000
// becomes 1008.
struct StreamCase
{
    int length;
    int cipherLength;
};

class DesStream : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(DesStream, RoundTripsEveryLength)
{
    const StreamCase c = GetParam();
    const Bytes p = plain(c.length);
    for (bool triple : {false, true}) {
        SCOPED_TRACE(triple ? "triple" : "single");
        // DESEncrypt and tripleDESEncrypt take a non-const key pointer but only read through it;
        // writing to the const array would be undefined.
        unsigned char* key = triple ? const_cast<unsigned char*>(c_DefDESKey) : kKey;
        // Works because both functions have the same signature; changing one alone breaks this
        // line.
        auto enc = triple ? tripleDESEncrypt : DESEncrypt;
        // One byte more than the cipher text, to include the zero byte that follows it.
        const Bytes cipher =
            take(enc(p.data(), c.length, key, true), static_cast<size_t>(c.cipherLength) + 1);
        EXPECT_EQ(cipher.back(), 0);
        // Passes the cipher length without that extra byte, which is not part of the stream.
        unsigned char* back = enc(cipher.data(), c.cipherLength, key, false);
        EXPECT_EQ(take(back, static_cast<size_t>(c.length) + 1), [&] {
            Bytes b = p;
            b.push_back(0);
            return b;
        }());
    }
}

// Covers no data, an exact multiple of the block (which still gains a final block), a partial tail
// and a long run.
INSTANTIATE_TEST_SUITE_P(Lengths, DesStream,
                         ::testing::Values(StreamCase{0, 8}, StreamCase{8, 16}, StreamCase{13, 16},
                                           StreamCase{1000, 1008}));

TEST(Des, FinalBlockCarriesTheCount)
{
    const Bytes p = plain(13);
    const Bytes cipher = take(DESEncrypt(p.data(), 13, kKey, true), 16);
    // ECB blocks are independent, so the second block can be deciphered alone. It holds the 5
    // bytes left over from 13, then zeros, then the count 5.
    const Bytes last = take(DES(cipher.data() + 8, 8, kKey, false), 8);
    EXPECT_EQ(Bytes(last.begin(), last.begin() + 5), Bytes(p.begin() + 8, p.end()));
    EXPECT_EQ(last[5], 0);
    EXPECT_EQ(last[7], 5);
    // ECB: the same block gives the same cipher bytes, also inside the stream format.
    Bytes twice = plain(8);
    twice.insert(twice.end(), twice.begin(), twice.end());
    const Bytes c2 = take(DESEncrypt(twice.data(), 16, kKey, true), 24);
    EXPECT_EQ(Bytes(c2.begin(), c2.begin() + 8), Bytes(c2.begin() + 8, c2.begin() + 16));
}

// Returns the code of a VNLException, or 0 if nothing was thrown; other exceptions pass through to
// the test framework.
int thrownCode(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VNLException& e) {
        return e.code();
    }
    return 0;
}

TEST(Des, ShortOrDamagedCipherTextThrows)
{
    const Bytes seven = plain(7);
    // Seven bytes hold no whole block, so reading the final one fails. The delete[] matters if the
    // call returns a buffer instead of throwing.
    EXPECT_EQ(thrownCode([&] { delete[] DESEncrypt(seven.data(), 7, kKey, false); }), -1);
    EXPECT_EQ(thrownCode([&] { delete[] tripleDESEncrypt(seven.data(), 7, kKey, false); }), -1);
    // A final block whose count reads above 7 (here: deciphered with another key) has no valid output.
    const Bytes p = plain(21);
    // 21 bytes make two whole blocks and a final one, 24 in all, so the final block starts at 16.
    const Bytes cipher = take(DESEncrypt(p.data(), 21, kKey, true), 24);
    int damaged = 0;
    // A wrong key can by chance give a count of 7 or less, about 8 times in 256, so keys are tried
    // until one gives a larger count. The first -1 ends the loop; if no key qualifies, damaged
    // stays 0 and the check below fails.
    for (unsigned char k = 0; k < 64 && !damaged; ++k) {
        unsigned char other[8] = {k, 2, 3, 4, 5, 6, 7, 8};
        const Bytes last = take(DES(cipher.data() + 16, 8, other, false), 8);
        if (last[7] > 7)
            damaged = thrownCode([&] { delete[] DESEncrypt(cipher.data(), 24, other, false); });
    }
    EXPECT_EQ(damaged, -1);
}

TEST(Des, StreamsStartAtTheCurrentPosition)
{
    const Bytes p = plain(13);
    for (bool triple : {false, true}) {
        QByteArray in(reinterpret_cast<const char*>(p.data()), 13), out, whole;
        QBuffer input(&in), output(&out);
        input.open(QIODevice::ReadOnly);
        output.open(QIODevice::WriteOnly);
        // The first three bytes must affect neither the data nor the count in the final block.
        input.seek(3);
        if (triple)
            tripleDESEncryptStream(&input, &output, c_DefDESKey, true);
        else
            DESEncryptStream(&input, &output, kKey, true);
        // Ten bytes from position 3: one whole block and a final block of two.
        unsigned char* key = triple ? const_cast<unsigned char*>(c_DefDESKey) : kKey;
        auto enc = triple ? tripleDESEncrypt : DESEncrypt;
        // The memory form over the same ten bytes serves as reference; 10 / 8 + 1 = 2 blocks give
        // 16 bytes.
        const Bytes expect = take(enc(p.data() + 3, 10, key, true), 16);
        EXPECT_EQ(Bytes(out.begin(), out.end()), expect) << (triple ? "triple" : "single");
    }
}

TEST(Des, DefaultKeyIsTheGbkText)
{
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    // Fails the test at once if this Qt build has no GBK codec, before the pointer is used.
    ASSERT_NE(gbk, nullptr);
    const QByteArray bytes = gbk->fromUnicode(QString::fromUtf8("青山绿水白云红日"));
    // Eight characters at two bytes each; the size is asserted first so that memcmp stays within
    // the converted text.
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(std::memcmp(bytes.constData(), c_DefDESKey, 16), 0);
    EXPECT_EQ(c_DefDESKey[16], 0);
}

} // namespace
