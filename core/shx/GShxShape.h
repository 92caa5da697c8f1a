#pragma once

#include <cstdint>

// One shape record of an SHX font: where its definition (the name, a zero byte, the byte codes) lies in
// the file. The definition itself is read when the shape is drawn.
struct GShxShape
{
    uint16_t code = 0;
    uint16_t length = 0;
    int32_t offset = 0;
};
