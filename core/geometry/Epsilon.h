#pragma once

namespace HarlDiffer {

// The core tolerance: two coordinates closer than this count as the same.
constexpr double kEpsilon = 0.0010123456789;
constexpr double kEpsilon2 = 2.0 * kEpsilon;
constexpr double kEpsilonHalf = kEpsilon / 2.0;
constexpr double kEpsilonThird = kEpsilon / 3.0;
constexpr double kEpsilon4 = 4.0 * kEpsilon;
// Threshold below which two lines count as parallel.
constexpr double kParallelEpsilon = 0.000010123456789;
// Chord-to-radius limit under which an arc is taken as straight.
constexpr double kArcChordEpsilon = 1.0123456789e-6;
// Upper folding limits of the angle normalisations (a full turn less epsilon).
constexpr double kTwoPiLessEpsilon = 6.282172961500686;
constexpr double kFullDegreesLessEpsilon = 359.9989876543211;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

} // namespace HarlDiffer
