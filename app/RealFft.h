#pragma once
// Forward Fourier transform of real samples, in place.

#include <cstddef>

// Transforms n real samples (n a power of two, at least 4) into the first
// half of their spectrum, F(k) = sum over j of x(j) * e^(+2 pi i j k / n),
// divided by n. Layout afterwards: data[0] = F(0) (real), data[1] = F(n/2)
// (real), then F(1) to F(n/2 - 1) as (real, imaginary) pairs from data[2].
//
// Done as an n/2-point complex transform of the samples taken in pairs,
// followed by the split of that into the transform of the real sequence.
void RealFft(float* data, size_t n);
