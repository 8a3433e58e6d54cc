// The output sample formats of the callback path, by the ASIO sample type
// codes, and the conversion of engine float samples (full scale 1.0) into
// them. Integer formats scale by 32,000 (16 bits), 8,300,000 (24 bits) or
// 2,100,000,000 (32 bits) and truncate toward zero. A sample beyond full
// scale saturates at the format's largest value instead of wrapping round to
// the opposite sign (which would be a full-scale click). The "MSB16" ... "LSB24"
// types store the 32-bit value shifted right with zeros entering from the
// left. Any thread; no allocation.
#pragma once

#include <cstdint>

namespace zendari {

enum AsioSampleType : int {
    ASIOSTInt16MSB = 0,
    ASIOSTInt24MSB = 1,
    ASIOSTInt32MSB = 2,
    ASIOSTFloat32MSB = 3,
    ASIOSTFloat64MSB = 4,
    ASIOSTInt32MSB16 = 8,
    ASIOSTInt32MSB18 = 9,
    ASIOSTInt32MSB20 = 10,
    ASIOSTInt32MSB24 = 11,
    ASIOSTInt16LSB = 16,
    ASIOSTInt24LSB = 17,
    ASIOSTInt32LSB = 18,
    ASIOSTFloat32LSB = 19,
    ASIOSTFloat64LSB = 20,
    ASIOSTInt32LSB16 = 24,
    ASIOSTInt32LSB18 = 25,
    ASIOSTInt32LSB20 = 26,
    ASIOSTInt32LSB24 = 27,
};

// Bytes per sample of a type: 2, 3, 4 or 8; 0 for a type not in the table.
int AsioSampleBytes(int type);

// Writes `count` converted samples to `destination` (count x bytes of the
// type). An unknown type writes nothing.
void ConvertAsioSamples(int type, const float* source, int count, uint8_t* destination);

}  // namespace zendari
