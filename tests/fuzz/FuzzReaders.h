#pragma once

// One function per reader of outside input: it hands the bytes to the reader the program uses, the way the
// program does (through a file where the reader takes a path), and then walks what was read so that every
// part of it is touched. Each returns normally for any input; a fault shows as a sanitizer report. Used by
// the fuzz programs (make fuzz) and by StoredInputs_tests, which replays every stored input.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzreaders {

void dxf_text(const uint8_t* data, size_t size);
// Binary DXF: the input follows the binary sentinel, which is put in front when it is missing.
void dxf_binary(const uint8_t* data, size_t size);
// The DXF a DWG converter writes, read back: a stand-in converter writes the input as its output.
void dwg_output(const uint8_t* data, size_t size);
void pdf_import(const uint8_t* data, size_t size);
void pdf_engine(const uint8_t* data, size_t size);
void project(const uint8_t* data, size_t size);
void compare_log(const uint8_t* data, size_t size);
void check_info(const uint8_t* data, size_t size);
void shx(const uint8_t* data, size_t size);
void image(const uint8_t* data, size_t size);

using Reader = void (*)(const uint8_t*, size_t);

struct NamedReader
{
    const char* name; // also the folder of its stored inputs under tests/data/fuzz
    Reader read;
};

// Every reader above, in that order.
const NamedReader* readers(int* count);

} // namespace fuzzreaders
