// The instruction set that the lane code of a translation unit is compiled
// for. The voice-group code is compiled twice: for the baseline (SSE2, four
// voices per vector) and, in VoiceGroupRenderAvx2.cpp, for AVX2 (eight per
// vector, without fused multiply-add). Everything whose code depends on that
// (the lanes, the module runs and quads, the roundings and table look-ups
// they inline) lives in a namespace of its own per instruction set, so that
// the two compilations never share an inline function. Both compute the same
// IEEE single-precision operations in the same order.
#pragma once

#if defined(ZENDARI_LANES_AVX2)
#define ZENDARI_LANES_NAMESPACE lanes_avx2
#else
#define ZENDARI_LANES_NAMESPACE lanes_sse
#endif

#define ZENDARI_LANES_BEGIN inline namespace ZENDARI_LANES_NAMESPACE {
#define ZENDARI_LANES_END }
