// The real transform against the plain sum that defines it.
#include "RealFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

const double kPi = 4.0 * std::atan(1.0);

// F(k) = sum x(j) e^(+2 pi i j k / n) / n, in double.
std::complex<double> Dft(const std::vector<float>& x, size_t k)
{
    std::complex<double> sum = 0.0;
    const double n = static_cast<double>(x.size());
    for (size_t j = 0; j < x.size(); ++j)
        sum += static_cast<double>(x[j]) * std::polar(1.0, 2.0 * kPi * static_cast<double>(j * k) / n);
    return sum / n;
}

class RealFftSize : public ::testing::TestWithParam<size_t> {};

TEST_P(RealFftSize, MatchesTheDefiningSumInTheDocumentedLayout)
{
    const size_t n = GetParam();
    std::vector<float> x(n);
    uint32_t state = 7;
    for (float& v : x) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    std::vector<float> data = x;
    RealFft(data.data(), n);

    const double tolerance = 2e-6;
    EXPECT_NEAR(data[0], Dft(x, 0).real(), tolerance);
    EXPECT_NEAR(data[1], Dft(x, n / 2).real(), tolerance);
    for (size_t k = 1; k < n / 2; ++k) {
        const std::complex<double> expected = Dft(x, k);
        EXPECT_NEAR(data[2 * k], expected.real(), tolerance) << "bin " << k;
        EXPECT_NEAR(data[2 * k + 1], expected.imag(), tolerance) << "bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealFftSize, ::testing::Values(size_t{4}, size_t{8}, size_t{64}, size_t{512}));

// A cosine of amplitude 1 on bin 10 of 512 samples: half its amplitude in
// that bin, nothing anywhere else.
TEST(RealFft, PutsACosineIntoItsBinAlone)
{
    std::vector<float> data(512);
    for (size_t j = 0; j < data.size(); ++j) data[j] = static_cast<float>(std::cos(2.0 * kPi * 10.0 * j / 512.0));
    RealFft(data.data(), data.size());
    for (size_t k = 1; k < 256; ++k) {
        EXPECT_NEAR(data[2 * k], k == 10 ? 0.5 : 0.0, 1e-5) << "bin " << k;
        EXPECT_NEAR(data[2 * k + 1], 0.0, 1e-5) << "bin " << k;
    }
    EXPECT_NEAR(data[0], 0.0, 1e-5);
    EXPECT_NEAR(data[1], 0.0, 1e-5);
}

} // namespace
