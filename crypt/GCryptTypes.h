#pragma once

// Every enum has a fixed underlying type: values from outside (settings, callers) may lie out of range
// and are refused, not undefined.

// Which block cipher.
enum EnAlgorithmType : int
{
    AlgorithmAes = 0,
    AlgorithmDes = 1,
};

// The block-cipher mode.
enum EnEncodeMode : int
{
    EncodeCbc = 0,
    EncodeCfb = 1,
    EncodeEcb = 2,
    EncodeOfb = 3,
};

// Handed unchanged to Crypto++'s StreamTransformationFilter as its padding scheme.
enum EnPaddingType : int
{
    PaddingNone = 0,
    PaddingZeros = 1,
    PaddingPkcs = 2,
    PaddingOneAndZeros = 3,
    PaddingW3c = 4,
    PaddingDefault = 5,
};
