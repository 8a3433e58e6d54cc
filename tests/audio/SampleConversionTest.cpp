// The callback path's sample conversion table: every row with a sample of
// +0.5 or -0.5 (bytes worked out from the scale factors and byte orders), the
// shifted 32-bit types, both float byte orders, saturation beyond full scale
// and the unknown type that writes nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "SampleConversion.h"

namespace zendari {
namespace {

struct Row {
    int type;
    float x;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Converted(int type, float x) {
    std::array<uint8_t, 9> out{};
    out.fill(0xEE);
    ConvertAsioSamples(type, &x, 1, out.data());
    const int n = AsioSampleBytes(type);
    EXPECT_EQ(out[static_cast<std::size_t>(n)], 0xEE)
        << "type " << type << " wrote past its sample";
    return std::vector<uint8_t>(out.begin(), out.begin() + n);
}

TEST(SampleConversion, EveryRowOfTheTable) {
    const Row rows[] = {
        {ASIOSTInt16MSB, 0.5f, {0x3E, 0x80}},                // 16,000
        {ASIOSTInt16LSB, -0.5f, {0x80, 0xC1}},               // -16,000
        {ASIOSTInt24MSB, 0.5f, {0x3F, 0x52, 0xF0}},          // 4,150,000
        {ASIOSTInt24LSB, -0.5f, {0x10, 0xAD, 0xC0}},         // -4,150,000
        {ASIOSTInt32MSB, 0.5f, {0x3E, 0x95, 0xBA, 0x80}},    // 1,050,000,000
        {ASIOSTInt32LSB, -0.5f, {0x80, 0x45, 0x6A, 0xC1}},   // -1,050,000,000
        {ASIOSTFloat32MSB, 0.5f, {0x3F, 0x00, 0x00, 0x00}},  // the float's bytes reversed
        {ASIOSTFloat32LSB, -0.5f, {0x00, 0x00, 0x00, 0xBF}},
        {ASIOSTFloat64MSB, 0.25f, {0x3F, 0xD0, 0, 0, 0, 0, 0, 0}},
        {ASIOSTFloat64LSB, -0.25f, {0, 0, 0, 0, 0, 0, 0xD0, 0xBF}},
        // trunc(2.1e9 x) as unsigned, shifted right with zeros from the left:
        // -0.5 gives 0xC16A4580.
        {ASIOSTInt32MSB16, -0.5f, {0x00, 0x00, 0xC1, 0x6A}},
        {ASIOSTInt32MSB18, 0.5f, {0x00, 0x00, 0xFA, 0x56}},
        {ASIOSTInt32MSB20, -0.5f, {0x00, 0x0C, 0x16, 0xA4}},
        {ASIOSTInt32MSB24, -0.5f, {0x00, 0xC1, 0x6A, 0x45}},
        {ASIOSTInt32LSB16, -0.5f, {0x6A, 0xC1, 0x00, 0x00}},
        {ASIOSTInt32LSB18, 0.5f, {0x56, 0xFA, 0x00, 0x00}},
        {ASIOSTInt32LSB20, -0.5f, {0xA4, 0x16, 0x0C, 0x00}},
        {ASIOSTInt32LSB24, -0.5f, {0x45, 0x6A, 0xC1, 0x00}},
    };
    for (const Row& r : rows) EXPECT_EQ(Converted(r.type, r.x), r.bytes) << "type " << r.type;
}

TEST(SampleConversion, BeyondFullScaleSaturatesInsteadOfWrapping) {
    const Row rows[] = {
        {ASIOSTInt16LSB, 1.5f, {0xFF, 0x7F}},  // 48,000 would wrap to -17,536
        {ASIOSTInt16MSB, -1.5f, {0x80, 0x00}},
        {ASIOSTInt24LSB, 2.0f, {0xFF, 0xFF, 0x7F}},
        {ASIOSTInt24MSB, -2.0f, {0x80, 0x00, 0x00}},
        {ASIOSTInt32LSB, 1.5f, {0xFF, 0xFF, 0xFF, 0x7F}},
        {ASIOSTInt32MSB, -1.5f, {0x80, 0x00, 0x00, 0x00}},
        {ASIOSTInt32LSB24, -2.0f, {0x00, 0x00, 0x80, 0x00}},
        {ASIOSTInt16LSB, std::nanf(""), {0x00, 0x00}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Converted(r.type, r.x), r.bytes) << "type " << r.type << " x " << r.x;
}

TEST(SampleConversion, AnUnknownTypeWritesNothing) {
    for (int type : {5, 6, 7, 12, 21, 28, 99}) {
        EXPECT_EQ(AsioSampleBytes(type), 0);
        std::array<uint8_t, 8> out{};
        out.fill(0xEE);
        const float x = 0.5f;
        ConvertAsioSamples(type, &x, 1, out.data());
        EXPECT_EQ(out[0], 0xEE) << "type " << type;
    }
}

}  // namespace
}  // namespace zendari
