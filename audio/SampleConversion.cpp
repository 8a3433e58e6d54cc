// Sample conversion table of the callback path.
#include "SampleConversion.h"

#include <bit>
#include <cmath>
#include <limits>

namespace zendari {

namespace {

// Turns engine floats into the byte layout of a sample type in two steps. A Word function makes
// the sample's bit pattern in the low bits of a 64-bit word, then StoreBytes writes as many of its
// bytes as the type has, in the type's byte order. ConvertAsioSamples picks the Word function for
// the type and ConvertAll runs it over the samples. Nothing is kept between calls.
constexpr double scale16 = 32000.0;
constexpr double scale24 = 8300000.0;
constexpr double scale32 = 2100000000.0;
constexpr int32_t max24 = (1 << 23) - 1;

// trunc(scale x) held inside [low, high]; NaN gives 0.
int32_t Saturated(float x, double scale, int32_t low, int32_t high) {
    // The product is formed in double because a float cannot hold every 32-bit integer. For 16
    // bits, -0.00005 gives -1.6 and becomes -1, while 1.5 gives 48000 and is held at 32767.
    const double v = std::trunc(scale * static_cast<double>(x));
    // Only NaN differs from itself. It has to be caught here, because it would fail both range
    // checks and reach the integer cast, which is undefined for it.
    if (!(v == v)) return 0;
    if (v <= low) return low;
    if (v >= high) return high;
    return static_cast<int32_t>(v);
}

int32_t To16(float x) {
    return Saturated(x, scale16, std::numeric_limits<int16_t>::min(),
                     std::numeric_limits<int16_t>::max());
}
int32_t To24(float x) {
    return Saturated(x, scale24, -max24 - 1, max24);
}
int32_t To32(float x) {
    return Saturated(x, scale32, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max());
}

// Stores the low `bytes` bytes of `value`, most or least significant first.
void StoreBytes(uint8_t* out, uint64_t value, int bytes, bool bigEndian) {
    // Shifting makes the result independent of the host's byte order. For three bytes, 0x123456 is
    // stored as 12 34 56 when big-endian and as 56 34 12 otherwise.
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out[i] = static_cast<uint8_t>(value >> shift);
    }
}

template <typename Value>
void ConvertAll(const float* source, int count, uint8_t* out, int bytes, bool bigEndian,
                Value value) {
    for (int i = 0; i < count; ++i) StoreBytes(out + i * bytes, value(source[i]), bytes, bigEndian);
}

uint64_t Word16(float x) {
    return static_cast<uint32_t>(To16(x));
}
uint64_t Word24(float x) {
    return static_cast<uint32_t>(To24(x));
}
uint64_t Word32(float x) {
    return static_cast<uint32_t>(To32(x));
}
uint64_t WordFloat(float x) {
    return std::bit_cast<uint32_t>(x);
}
uint64_t WordDouble(float x) {
    return std::bit_cast<uint64_t>(static_cast<double>(x));
}

// The 32-bit types whose data sits in the low bits: codes 8..11 and 24..27
// shift by 16, 14, 12, 8.
int RightShiftOf(int type) {
    constexpr int shifts[4] = {16, 14, 12, 8};
    // Both groups start at a multiple of four, so the low two bits index the table: code 26 gives
    // 2 and a shift of 12.
    return shifts[type & 3];
}

}  // namespace

int AsioSampleBytes(int type) {
    switch (type) {
        case ASIOSTInt16MSB:
        case ASIOSTInt16LSB:
            return 2;
        case ASIOSTInt24MSB:
        case ASIOSTInt24LSB:
            return 3;
        case ASIOSTFloat64MSB:
        case ASIOSTFloat64LSB:
            return 8;
        case ASIOSTInt32MSB:
        case ASIOSTFloat32MSB:
        case ASIOSTInt32MSB16:
        case ASIOSTInt32MSB18:
        case ASIOSTInt32MSB20:
        case ASIOSTInt32MSB24:
        case ASIOSTInt32LSB:
        case ASIOSTFloat32LSB:
        case ASIOSTInt32LSB16:
        case ASIOSTInt32LSB18:
        case ASIOSTInt32LSB20:
        case ASIOSTInt32LSB24:
            return 4;
        default:
            return 0;
    }
}

void ConvertAsioSamples(int type, const float* source, int count, uint8_t* out) {
    const int bytes = AsioSampleBytes(type);
    // Relies on the enum's numbering, where the big-endian codes all lie below 16.
    const bool big = type < ASIOSTInt16LSB;
    switch (type) {
        case ASIOSTInt16MSB:
        case ASIOSTInt16LSB:
            ConvertAll(source, count, out, bytes, big, Word16);
            break;
        case ASIOSTInt24MSB:
        case ASIOSTInt24LSB:
            ConvertAll(source, count, out, bytes, big, Word24);
            break;
        case ASIOSTInt32MSB:
        case ASIOSTInt32LSB:
            ConvertAll(source, count, out, bytes, big, Word32);
            break;
        case ASIOSTFloat32MSB:
        case ASIOSTFloat32LSB:
            ConvertAll(source, count, out, bytes, big, WordFloat);
            break;
        case ASIOSTFloat64MSB:
        case ASIOSTFloat64LSB:
            ConvertAll(source, count, out, bytes, big, WordDouble);
            break;
        case ASIOSTInt32MSB16:
        case ASIOSTInt32MSB18:
        case ASIOSTInt32MSB20:
        case ASIOSTInt32MSB24:
        case ASIOSTInt32LSB16:
        case ASIOSTInt32LSB18:
        case ASIOSTInt32LSB20:
        case ASIOSTInt32LSB24: {
            const int shift = RightShiftOf(type);
            ConvertAll(source, count, out, bytes, big, [shift](float x) {
                // The cast to unsigned before the shift brings in zeros instead of copies of the
                // sign. At a shift of 16, -1.0 scales to -2100000000 and is stored as 0x000082D4.
                return uint64_t{static_cast<uint32_t>(To32(x)) >> shift};
            });
            break;
        }
        default:
            break;
    }
}

}  // namespace zendari
