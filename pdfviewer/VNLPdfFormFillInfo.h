#pragma once

#include <cstdint>

// The form-fill environment record: 17 32-bit words passed on unchanged.
struct VNLPdfFormFillInfo
{
    std::uint32_t words[17] = {};
};
