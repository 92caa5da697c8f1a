/*
 * Enciphers and deciphers buffers and devices with DES or two-key triple DES, one independent
 * 8-byte block at a time. Each public function turns its key and direction into a BlockFunc and
 * hands it to a shared routine: copyWithBlocks for plain buffer copies, encryptStream for the
 * counted stream format. The memory forms of the stream format run encryptStream between two
 * memory streams, so they give the same bytes as the device forms. overlapDES works in place with
 * a loop of its own.
 */
#include "VNLDes.h"

#include "GBlockMemoryStream.h"
#include "VNLException.h"

#include <cryptopp/des.h>

#include <QIODevice>

#include <cstring>
#include <functional>
#include <memory>

const unsigned char c_DefDESKey[17] = {0xC7, 0xE0, 0xC9, 0xBD, 0xC2, 0xCC, 0xCB, 0xAE, 0xB0,
                                       0xD7, 0xD4, 0xC6, 0xBA, 0xEC, 0xC8, 0xD5, 0x00};

namespace {

constexpr int kBlock = 8;

// One 8-byte block in place, in the direction the transform was keyed for.
using BlockFunc = std::function<void(unsigned char*)>;

// Takes Cipher::DEFAULT_KEYLENGTH bytes from key, 8 for DES and 16 for DES_EDE2; the caller must
// supply that many.
template <class Cipher> BlockFunc blockFunc(const unsigned char* key, bool encrypt)
{
    // std::function needs a copyable callable, so the lambda holds the keyed transform through a
    // shared_ptr. Copies of a BlockFunc share one transform, which lives as long as the last of
    // them.
    std::shared_ptr<CryptoPP::BlockTransformation> t;
    if (encrypt)
        t = std::make_shared<typename Cipher::Encryption>(key, Cipher::DEFAULT_KEYLENGTH);
    else
        t = std::make_shared<typename Cipher::Decryption>(key, Cipher::DEFAULT_KEYLENGTH);
    return [t](unsigned char* block) { t->ProcessBlock(block); };
}

BlockFunc desFunc(const unsigned char* key, bool encrypt)
{
    return blockFunc<CryptoPP::DES>(key, encrypt);
}

BlockFunc tripleDesFunc(const unsigned char* key, bool encrypt)
{
    return blockFunc<CryptoPP::DES_EDE2>(key, encrypt);
}

[[noreturn]] void shortInput()
{
    throw VNLException(QString(), -1);
}

void readExactly(QIODevice* input, unsigned char* into, qint64 count)
{
    // One read must deliver the whole count; a partial read throws and is not continued. An empty
    // tail leaves the device untouched.
    if (count > 0 && input->read(reinterpret_cast<char*>(into), count) != count)
        shortInput();
}

void writeBlock(QIODevice* output, const unsigned char* block, qint64 count)
{
    if (count > 0 && output->write(reinterpret_cast<const char*>(block), count) != count)
        throw VNLException(QStringLiteral("cannot write the enciphered stream"), -1);
}

// Blocks and the final count are taken from the current position, so a device not at 0 gives the same
// result as a device holding just the bytes from there on.
void encryptStream(QIODevice* input, QIODevice* output, const BlockFunc& cipher, bool encrypt)
{
    if (!input || !output)
        shortInput();
    const qint64 remaining = input->size() - input->pos();
    const qint64 blocks = remaining / kBlock;
    unsigned char block[kBlock];
    if (encrypt) {
        for (qint64 i = 0; i < blocks; ++i) {
            readExactly(input, block, kBlock);
            cipher(block);
            writeBlock(output, block, kBlock);
        }
        const int r = static_cast<int>(remaining % kBlock);
        // Bytes r to 6 must be zero; without the clearing they would still hold cipher text of the
        // previous block.
        std::memset(block, 0, kBlock);
        readExactly(input, block, r);
        // For 13 bytes, one whole block is done above and r = 5: bytes 0-4 are data, 5-6 zero,
        // byte 7 is 5. For 8 bytes r = 0, and a block of zeros still follows, so the reader finds
        // a count in every case.
        block[kBlock - 1] = static_cast<unsigned char>(r);
        cipher(block);
        writeBlock(output, block, kBlock);
        return;
    }
    // Holds back the last whole block, whose byte 7 is a count and not data. With 24 bytes, blocks
    // = 3: two are written here, the third is handled below.
    for (qint64 i = 0; i + 1 < blocks; ++i) {
        readExactly(input, block, kBlock);
        cipher(block);
        writeBlock(output, block, kBlock);
    }
    // With fewer than 8 bytes remaining, the loop above does not run and this read throws.
    readExactly(input, block, kBlock);
    cipher(block);
    // The earlier blocks are already in the output by the time the count can be checked, so a
    // caller that catches the exception must discard them.
    const int count = block[kBlock - 1];
    if (count >= kBlock) // a wrong key or damaged data: never pass out bytes of the count itself
        throw VNLException(QStringLiteral("the final block is damaged"), -1);
    writeBlock(output, block, count);
}

unsigned char* encryptMemory(const unsigned char* data, int length, const BlockFunc& cipher, bool encrypt)
{
    GBlockMemoryStream input(QIODevice::ReadWrite);
    if (length > 0)
        input.write(reinterpret_cast<const char*>(data), length);
    // encryptStream counts from the current position, which is the end after the write; without
    // the rewind it would see no input.
    input.seek(0);
    GBlockMemoryStream output(QIODevice::ReadWrite);
    encryptStream(&input, &output, cipher, encrypt);
    output.seek(0);
    const qint64 size = output.size();
    // Allocated after encryptStream has returned, so an exception from it leaves no buffer behind.
    auto* result = new unsigned char[static_cast<size_t>(size) + 1];
    output.read(reinterpret_cast<char*>(result), size);
    result[size] = 0;
    return result;
}

// Needs non-null data and a length above 0, which both callers check first. With 13 bytes the loop
// handles bytes 0-7 and leaves 8-12 as plain copies.
unsigned char* copyWithBlocks(const unsigned char* data, int length, const BlockFunc& cipher)
{
    auto* result = new unsigned char[static_cast<size_t>(length) + 1];
    std::memcpy(result, data, static_cast<size_t>(length));
    result[length] = 0;
    for (int at = 0; at + kBlock <= length; at += kBlock)
        cipher(result + at);
    return result;
}

} // namespace

unsigned char* DES(const unsigned char* data, int length, unsigned char* const key, bool encrypt)
{
    if (length <= 0 || !data)
        return nullptr;
    return copyWithBlocks(data, length, desFunc(key, encrypt));
}

void overlapDES(unsigned char* data, int length, unsigned char* const key, bool encrypt)
{
    if (!data || length < kBlock)
        return;
    const BlockFunc cipher = desFunc(key, encrypt);
    const bool tail = length % kBlock != 0;
    // The tail block overlaps the last whole block, so deciphering must run in reverse order. With
    // 13 bytes, enciphering does 0-7 and then 5-12; deciphering 5-12 first restores the cipher
    // bytes 5-7 that block 0-7 needs.
    if (!encrypt && tail)
        cipher(data + length - kBlock);
    for (int at = 0; at + kBlock <= length; at += kBlock)
        cipher(data + at);
    if (encrypt && tail)
        cipher(data + length - kBlock);
}

void DESEncryptStream(QIODevice* input, QIODevice* output, unsigned char* const key, bool encrypt)
{
    // The direction is used twice, to key the transform and to choose the stream layout; the two
    // must agree.
    encryptStream(input, output, desFunc(key, encrypt), encrypt);
}

unsigned char* DESEncrypt(const unsigned char* data, int length, unsigned char* const key, bool encrypt)
{
    return encryptMemory(data, length, desFunc(key, encrypt), encrypt);
}

unsigned char* tripleDES(unsigned char* data, int length, const unsigned char* const key, bool encrypt)
{
    if (!data || length <= 0)
        return nullptr;
    return copyWithBlocks(data, length, tripleDesFunc(key, encrypt));
}

void tripleDESEncryptStream(QIODevice* input, QIODevice* output, const unsigned char* const key, bool encrypt)
{
    encryptStream(input, output, tripleDesFunc(key, encrypt), encrypt);
}

unsigned char* tripleDESEncrypt(const unsigned char* data, int length, unsigned char* const key, bool encrypt)
{
    return encryptMemory(data, length, tripleDesFunc(key, encrypt), encrypt);
}
