#pragma once

#include "HarlLibExport.h"

// A PDF transformation matrix (a, b, c, d, e, f), float32 as the PDF writer takes it.
class HARLLIB_EXPORT GPdfMatrix
{
public:
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static GPdfMatrix identity() { return GPdfMatrix(); }
    // This times other on the 2 x 2 part; e and f stay.
    GPdfMatrix& multiply(const GPdfMatrix& other);
    // Rotated by an angle in degrees; the quarter turns (within 0.1 degree) are exact.
    GPdfMatrix& rotate(double degrees);
    GPdfMatrix& scale(float sx, float sy);
    GPdfMatrix& translate(float tx, float ty);
};
