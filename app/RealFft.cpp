#include "RealFft.h"

#include <cmath>
#include <utility>

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Advances the unit vector (wr, wi) by the angle whose cosine - 1 is wpr and
// whose sine is wpi; in double, so that 256 steps drift by far less than a
// float's precision.
inline void Rotate(double& wr, double& wi, double wpr, double wpi)
{
    const double r = wr;
    wr += r * wpr - wi * wpi;
    wi += wi * wpr + r * wpi;
}

// The recurrence's two constants for one step of theta.
inline void StepOf(double theta, double& wpr, double& wpi)
{
    const double half = std::sin(0.5 * theta);
    wpr = -2.0 * half * half;
    wpi = std::sin(theta);
}

// In-place radix-2 transform of `count` complex values stored as pairs, with
// the kernel e^(+2 pi i / count), unscaled.
void ComplexFft(float* data, size_t count)
{
    // Bit-reversal permutation.
    for (size_t i = 0, j = 0; i < count; ++i) {
        if (j > i) {
            std::swap(data[2 * i], data[2 * j]);
            std::swap(data[2 * i + 1], data[2 * j + 1]);
        }
        size_t bit = count >> 1;
        while (bit && (j & bit)) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
    // Butterflies, from pairs of single values up to the whole array.
    for (size_t half = 1; half < count; half <<= 1) {
        double wpr, wpi;
        StepOf(kPi / static_cast<double>(half), wpr, wpi);
        double wr = 1.0, wi = 0.0;
        for (size_t m = 0; m < half; ++m) {
            for (size_t i = m; i < count; i += 2 * half) {
                float* a = data + 2 * i;
                float* b = data + 2 * (i + half);
                const float tr = static_cast<float>(wr * b[0] - wi * b[1]);
                const float ti = static_cast<float>(wr * b[1] + wi * b[0]);
                b[0] = a[0] - tr;
                b[1] = a[1] - ti;
                a[0] += tr;
                a[1] += ti;
            }
            Rotate(wr, wi, wpr, wpi);
        }
    }
}

} // namespace

void RealFft(float* data, size_t n)
{
    const size_t count = n / 2;  // complex values z(m) = x(2m) + i x(2m+1)
    ComplexFft(data, count);
    const float scale = 1.0f / static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) data[i] *= scale;

    // With Z the transform of z: E(k) = (Z(k) + conj Z(count-k)) / 2 is the
    // transform of the even samples, O(k) = (Z(k) - conj Z(count-k)) / 2i that
    // of the odd ones, and F(k) = E(k) + W^k O(k), F(count-k) = conj(E(k) -
    // W^k O(k)) with W = e^(+2 pi i / n).
    double wpr, wpi;
    StepOf(2.0 * kPi / static_cast<double>(n), wpr, wpi);
    double wr = 1.0 + wpr, wi = wpi;
    for (size_t k = 1; k <= count / 2; ++k) {
        float* a = data + 2 * k;
        float* b = data + 2 * (count - k);
        const float er = 0.5f * (a[0] + b[0]);
        const float ei = 0.5f * (a[1] - b[1]);
        const float orr = 0.5f * (a[1] + b[1]);
        const float oi = -0.5f * (a[0] - b[0]);
        const float tr = static_cast<float>(wr * orr - wi * oi);
        const float ti = static_cast<float>(wr * oi + wi * orr);
        a[0] = er + tr;
        a[1] = ei + ti;
        b[0] = er - tr;
        b[1] = -ei + ti;
        Rotate(wr, wi, wpr, wpi);
    }
    const float z0r = data[0];
    data[0] = z0r + data[1];
    data[1] = z0r - data[1];
}
