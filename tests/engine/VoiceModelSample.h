// One voice sample of the literal voice model (VoiceModel.h): every module in
// the fixed chain order, each reading the voice's signal words, so a
// signal made later in the chain arrives one sample late; the amplifier adds
// into the model's part bus.
#pragma once

#include "VoiceModel.h"

namespace zendari::model {

// The filter works on the voice's signal words and keeps its own state between samples. The peak
// is the largest square of the driven input plus feedback, taken before saturation.
inline void Filter(const Model& m, VoiceModel& v, const PartSlotArray& s, int n, float& peak) {
    FilterModel& f = v.filter[n];
    float* sig = v.signal;
    const int type = s.I(n == 0 ? slotFilter1Type : slotFilter2Type);
    const int source = SignalIndexForCode(s.I(n == 0 ? slotFilter1Source : slotFilter2Source));
    // Input gain and feedback are used before this sample's ramp steps, and the feedback is the
    // one stored at the end of the previous sample. Moving the Advance calls up would shift both
    // by a sample.
    const float x = sig[source] * f.input.value + f.feedbackValue;
    if (x * x > peak) peak = x * x;
    f.input.Advance();
    f.feedback.Advance();
    f.output.Advance();
    f.g1.Advance();
    f.c1.Advance();
    f.g2.Advance();
    f.c1b.Advance();
    // Deliberate: the abscissa is limited to the table's flat ends first, so
    // an infinite input saturates instead of giving NaN.
    const float sat = Look(m.t.driveCurve, std::clamp(x, -4096.0f, 4096.0f));
    float out;
    if (type <= 5) {
        // The saturated input is stored as a signal word so that the routing slot can name it as
        // the second section's input. Naming the first section's output instead puts the sections
        // in series.
        sig[sigFilterScratch] = sat;
        f.c2.Advance();
        f.c2b.Advance();
        const float k1 = s.F(n == 0 ? slotFilter1K1 : slotFilter2K1);
        const float k2 = s.F(n == 0 ? slotFilter1K2 : slotFilter2K2);
        // Here y1 and y2 hold the last two values of w, not past outputs. They are shifted after
        // out1 has used them, the older one first.
        const float w = f.g1.value * sat + f.c1.value * f.y1 + f.c2.value * f.y2;
        const float out1 = w + k1 * f.y1 + f.y2 + 1e-16f;
        f.y2 = f.y1;
        f.y1 = w;
        sig[n == 0 ? sigFilter1First : sigFilter2First] = out1;
        // This read must follow the store of the first section's output, or a series filter would
        // gain a sample of delay.
        const float second = sig[s.I(n == 0 ? slotFilter1SecondInput : slotFilter2SecondInput)];
        const float w2 = f.g2.value * second + f.c1b.value * f.z1 + f.c2b.value * f.z2;
        out = w2 + k2 * f.z1 + f.z2 + 1e-16f +
              sig[s.I(n == 0 ? slotFilter1AddedSignal : slotFilter2AddedSignal)];
        f.z2 = f.z1;
        f.z1 = w2;
    } else {
        // Four one-pole stages, each taking the new output of the one before, with the whole gain
        // in the first. For type 7 the target of g2 is 1e-13, so the fourth stage passes z1 nearly
        // unchanged and three poles remain.
        f.y1 = f.c1.value * f.y1 + f.g1.value * sat;
        f.y2 = f.c1.value * f.y2 + f.y1;
        f.z1 = f.c1b.value * f.z1 + f.y2;
        f.z2 = f.g2.value * f.z2 + f.z1;
        out = f.z2;
    }
    // Feedback is taken before the output gain, so that gain does not alter the loop.
    f.feedbackValue = out * f.feedback.value;
    sig[n == 0 ? sigFilter1 : sigFilter2] = out * f.output.value;
}

// The input history holds values already scaled by b, so a moving b does not rescale earlier
// samples. The order of the terms decides the float rounding and has to stay.
inline float Notch(FormantBandModel& band, float u) {
    const float b = band.b.Advance(), p = band.p.Advance(), q = band.q.Advance();
    const float bu = b * u;
    const float v = bu + band.in2 - q * band.in1 + b * q * band.out1 - p * band.out2;
    band.in2 = band.in1;
    band.in1 = bu;
    band.out2 = band.out1;
    band.out1 = v;
    return v;
}

// Subtracting the scaled input of two samples ago cancels a steady input. The poles come from p,
// twice the cosine times the radius, and q, the radius squared.
inline float Resonator(FormantBandModel& band, float x) {
    const float b = band.b.Advance(), p = band.p.Advance(), q = band.q.Advance();
    const float bx = b * x;
    const float v = bx - band.in2 + p * band.out1 - q * band.out2;
    band.in2 = band.in1;
    band.in1 = bx;
    band.out2 = band.out1;
    band.out1 = v;
    return v;
}

inline void VoiceSample(Model& m, VoiceModel& v, const PartSlotArray& s, int part, int& counter) {
    const EngineTables& t = m.t;
    const uint32_t skip = s.U(slotSkipMask);
    float* sig = v.signal;
    // A set bit skips the module: its ramps and state stand still and its signal word keeps the
    // last value.
    auto runs = [skip](uint32_t bit) { return !(skip & bit); };
    auto in = [&](int slot) { return sig[SignalIndexForCode(s.I(slot))]; };

    if (runs(skipOsc1)) {  // OSC1
        // A falling ramp has a wrapped difference, and the unsigned shift clears its top bits, yet
        // the low 24 stay right: -32 >> 5 gives 0x07FFFFFF, which is -1 under mask24. The phases
        // are therefore masked before a wave is read.
        v.inc[0].value += v.inc[0].inc;
        const uint32_t next = (v.phase[0] + v.inc[0].value) & mask24;
        // A smaller result means the phase passed 2^24: 0xFF0000 plus 0x20000 leaves 0x010000.
        // Sync hands this remainder to the other oscillators, which still add their own increment
        // in the same sample.
        if (next < v.phase[0]) {
            if (s.I(slotOsc2Sync)) v.phase[1] = next;
            if (s.I(slotOsc3Sync)) v.phase[2] = next;
        }
        v.phase[0] = next;
        float out = Wave(t, v.band[0], v.phase[0]);
        if (s.I(slotOsc1WmRef) == sigOsc1) {
            // The offset is used before it advances, whereas OSC2 and the MultiOsc advance theirs
            // first.
            out = Wave(t, v.band[0], (v.phase[0] + v.pulse1.value) & mask24) - out;
            v.pulse1.value += v.pulse1.inc;
        }
        sig[sigOsc1] = out;
    }
    for (int k = 1; k <= 2; ++k) {  // OSC2, OSC3
        if (!runs(k == 1 ? skipOsc2 : skipOsc3)) continue;
        v.inc[k].value += v.inc[k].inc;
        v.phase[k] += v.inc[k].value;
        uint32_t fm = 0;
        const int fmSlot = k == 1 ? slotOsc2FmSource : slotOsc3FmSource;
        if (s.I(fmSlot) != 0) {
            Ramp& depth = k == 1 ? v.fm2 : v.fm3;
            // A negative offset wraps as unsigned and moves the phase back once masked. The depth
            // is used before its ramp step, and without a source the ramp stands still.
            fm = static_cast<uint32_t>(RoundToInt(in(fmSlot)*depth.value));
            depth.Advance();
        }
        float out = Wave(t, v.band[k], (v.phase[k] + fm) & mask24);
        if (k == 1 && s.I(slotOsc2WmRef) == sigOsc2) {
            v.pulse2.value += v.pulse2.inc;
            out = Wave(t, v.band[1], (v.phase[1] + v.pulse2.value) & mask24) - out;
        }
        sig[k == 1 ? sigOsc2 : sigOsc3] = out;
    }
    if (runs(skipOsc1Sub)) {
        float acc = 1e-16f;
        for (int k = 0; k < 6; ++k) {
            // A counter adds 0.333 while above its threshold. With increment 131072 and width 0
            // the first has period 128 and threshold 64, so it is low for counts 1 to 64, high for
            // 65 to 129, then restarts.
            if (++v.subCounter[k] > v.subThreshold[k]) {
                acc += 0.333f;
                if (v.subCounter[k] > v.subPeriod[k]) v.subCounter[k] = 0;
            }
        }
        sig[sigOsc1Sub] = acc + v.subOffset - 1.0f;
    }
    if (runs(skipMultiOsc)) {
        // The six oscillators share this pulse offset, which advances once per sample even when
        // the pulse reading is off.
        v.multiPulse.value += v.multiPulse.inc;
        float value[6];
        for (int k = 0; k < 6; ++k) {
            v.multiInc[k].value += v.multiInc[k].inc;
            v.multiPhase[k] += v.multiInc[k].value;
            value[k] = Wave(t, v.multiBand[k], v.multiPhase[k] & mask24);
            if (s.I(slotMultiOscWmOn))
                value[k] =
                    Wave(t, v.multiBand[k], (v.multiPhase[k] + v.multiPulse.value) & mask24) -
                    value[k];
        }
        sig[sigMultiOsc] = 0.333f * (1.0f * value[0] + 0.91f * value[1] + 0.87f * value[2] +
                                     1.05f * value[3] + 0.95f * value[4] + 0.97f * value[5]);
    }
    if (runs(skipRingmod)) sig[sigRingmod] = in(slotRingSource1)*in(slotRingSource2);
    // This runs without a skip test, so the seed advances with each rendered sample. The null
    // signal is white noise scaled to at most 2^-31, tiny but generally not zero.
    v.seed *= 69069u;  // white noise and the null signal
    sig[sigWhite] = static_cast<float>(static_cast<int32_t>(v.seed)) * 0x1p-31f;
    sig[sigNull] = sig[sigWhite] * 0x1p-31f;
    if (runs(skipPink)) {
        static constexpr float a[6] = {0.997f, 0.985f, 0.95f, 0.85f, 0.62f, 0.25f};
        static constexpr float b[6] = {0.029591f, 0.032534f, 0.048056f,
                                       0.090579f, 0.10899f,  0.255784f};
        // The states belong to the model, not the voice, so each voice that runs this step moves
        // them on for the next.
        for (int k = 0; k < 6; ++k) m.pink[k] = m.pink[k] * a[k] + sig[sigWhite] * b[k];
        sig[sigPink] = m.pink[0] + m.pink[1] + m.pink[2] + m.pink[3] + m.pink[4] + m.pink[5];
    }
    if (runs(skipMixer)) {
        // Sub 1-3 is stored at once, so inputs 4 and 5 read it of this sample.
        for (int k = 0; k < 3; ++k) v.mix[k].Advance();
        sig[sigSub13] = v.mix[0].value * in(slotMixSource1) +
                        v.mix[1].value * in(slotMixSource1 + 1) +
                        v.mix[2].value * in(slotMixSource1 + 2);
        // Without inputs 4 and 5 the sum is the first three alone and the old Sub 4-5 word is left
        // out. A sum of magnitude 32 or more is replaced by 0 below.
        float sum = sig[sigSub13];
        if (runs(skipMixer45)) {
            v.mix[3].Advance();
            v.mix[4].Advance();
            sig[sigSub45] =
                v.mix[3].value * in(slotMixSource1 + 3) + v.mix[4].value * in(slotMixSource1 + 4);
            sum = sig[sigSub13] + sig[sigSub45];
        }
        // Deliberate: a NaN sum is caught by the guard as well.
        sig[sigMixer] = !(sum * sum < 1024.0f) ? 0.0f : sum;
    }
    if (runs(skipWaveguide)) {
        v.wgInput.Advance();
        const float d = v.wgDamping.Advance();
        v.wgFeedback.Advance();
        // The mask wraps a negative position: writing at 10 with a delay of 100 gives -90, which
        // reads entry 1958.
        const float x = v.line[(v.writePos - v.wgDelay) & 2047];
        const float y = v.wgAllpass * (x - v.apOut) + v.apIn;
        v.apIn = x;
        v.apOut = y;
        // The damping averages y with the previous y, not with the previous damped output, so last
        // must be stored after this line.
        sig[sigWDelay] = (1.0f - d) * y + d * v.last;
        v.last = y;
        v.line[v.writePos] = in(slotWaveguideFeedbackSource)*v.wgFeedback.value +
                             in(slotWaveguideSource)*v.wgInput.value;
        v.writePos = (v.writePos + 1) & 2047;
    }
    if (runs(skipShaper)) {
        const float x = 2048.0f * in(slotShaperSource)*v.shaperGain.Advance();
        const float y = Look(t.shaper[s.I(slotWaveshape)], x);
        // This slow running mean of the shaped signal is updated first and then subtracted, which
        // removes a constant offset.
        v.shaperDc = 0.9995f * v.shaperDc + 0.0005f * y;
        sig[sigShaper] = y - v.shaperDc;
    }
    if (runs(skipFilter1)) Filter(m, v, s, 0, m.peak[part].filter1);
    if (runs(skipFilter2)) Filter(m, v, s, 1, m.peak[part].filter2);
    if (runs(skipFormant)) {
        const float x = in(slotFormantSource);
        float wet;
        if (s.I(slotFormantMode) == 1) {
            // The notches run in series, each on the one before; the resonators below run in
            // parallel on the same input and are summed.
            wet = Notch(v.formant[1], Notch(v.formant[0], x));
            v.depth.Advance();
            wet = Notch(v.formant[2], wet);
        } else {
            const float v1 = Resonator(v.formant[0], x);
            const float v2 = Resonator(v.formant[1], x);
            v.depth.Advance();
            wet = v1 + v2 + Resonator(v.formant[2], x);
        }
        sig[sigFormant] = (1.0f - v.depth.value) * x + v.depth.value * wet;
    }
    // Amplifier.
    const int source = SignalIndexForCode(s.I(slotAmpSource));
    v.ampDc = 0.9995f * v.ampDc + 0.0005f * sig[source];
    const float clean = sig[source] - v.ampDc;
    // The signal without its offset is written back into the source's own word, so modules that
    // read this word in the next sample, before it is made again, get the corrected value.
    sig[source] = clean;
    float result = clean;
    if (runs(skipOverdrive)) {
        const float g = v.overdrive.Advance() * clean;
        // The index stays a double until its range is known, since converting an infinite or huge
        // value to int is undefined. A gain product of 3000 gives 5048, past the table, and the
        // result is 1.
        const double i = std::nearbyint(double(g)) + 2048.0;
        if (std::isnan(i))
            result = g;  // a runaway loop: NaN whatever the table
        else if (i >= 4096.0)
            result = 1.0f + g * 1e-16f;
        else if (i < 0.0)
            result = -1.0f + g * 1e-16f;
        else
            result = g * t.clipCurve.seg[int(i)].slope + t.clipCurve.seg[int(i)].offset;
    }
    if (const uint32_t mask = s.U(slotBitMask); mask != 0) {
        // With mask 0xFFFFF000 a value of 0.3 becomes 19662, is cut to 16384 and returns as 0.25.
        const uint32_t bits = static_cast<uint32_t>(RoundToInt(result * 65536.0f + 1.0f)) & mask;
        result = (static_cast<float>(static_cast<int32_t>(bits)) + 1e-13f) / 65536.0f;
    }
    v.volume.Advance();
    // The counter moves on before the write, so a sample lands on the last frame of its step: step
    // 2 fills frames 1, 3, 5 and so on, and leaves the others alone.
    counter += s.I(slotSubsamplingStep);
    v.pan.Advance();
    const float g = v.volume.value * result;
    m.bus[part][counter - 1].left += g * v.pan.value;
    m.bus[part][counter - 1].right += g * (1.0f - v.pan.value);
    // The level uses the signal before overdrive and bit mask, so neither affects the peak or the
    // silence count.
    const float level = clean * v.volume.value;
    const float e = level * level;
    if (e > m.peak[part].amp) m.peak[part].amp = e;
    // Counting first and clearing afterwards leaves 0 after a loud sample. The bound of 1e-6 on
    // the square is an amplitude of 0.001.
    ++v.silence;
    if (e >= 0.000001f) v.silence = 0;
}

}  // namespace zendari::model
