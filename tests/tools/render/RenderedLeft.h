// Renders with the zendari-render binary into a temporary 16-bit WAV file and
// returns its left channel (full scale 1.0); the file is removed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "RunCli.h"

namespace {

std::vector<float> RenderLeft(const std::string& arguments) {
    const std::string out = zendari::test::TempPath("left.wav");
    const RunResult r = RunRender(arguments + " -o " + out, true);
    EXPECT_EQ(r.status, 0) << r.output;
    const zendari::test::Bytes b = zendari::test::LoadBytes(out);
    std::remove(out.c_str());
    std::vector<float> left;
    for (std::size_t i = 56; i + 3 < b.size(); i += 4)
        left.push_back(float(int16_t(zendari::test::U16(b, i))) / 32768.0f);
    return left;
}

}  // namespace
