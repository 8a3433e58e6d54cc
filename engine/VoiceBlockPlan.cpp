// The signal reads and writes of one voice sample, listed in the order the
// chain makes them (BeginModule and the module runs), give the block order:
// a writer runs before every reader that gets its value, a reader before a
// later writer that would overwrite the value it needs, and the writers of
// one signal keep their chain order (the last one leaves the value the next
// sample starts from). Modules that wait for each other form one step.
#include "VoiceBlockPlan.h"

namespace zendari {

namespace {

struct Access {
    int module;
    int32_t signal;
    bool write;
};

// Up to 6 accesses for most modules, 12 for the mixer.
constexpr int maxAccesses = 64;

struct AccessList {
    Access a[maxAccesses];
    int count = 0;

    void Add(int module, int32_t signal, bool write) {
        if (count < maxAccesses) a[count++] = {module, signal, write};
    }
};

AccessList ListAccesses(const PartRenderParams& p) {
    AccessList list;
    auto runs = [&p](int m) { return ModuleRuns(m, p.skip); };
    auto read = [&list](int m, int32_t s) { list.Add(m, s, false); };
    auto write = [&list](int m, int32_t s) { list.Add(m, s, true); };
    if (runs(modOsc1)) write(modOsc1, sigOsc1);
    if (runs(modOsc2)) {
        if (p.osc.osc2FmSource != sigNull) read(modOsc2, p.osc.osc2FmSource);
        write(modOsc2, sigOsc2);
    }
    if (runs(modOsc3)) {
        if (p.osc.osc3FmSource != sigNull) read(modOsc3, p.osc.osc3FmSource);
        write(modOsc3, sigOsc3);
    }
    if (runs(modSubHarmonic)) write(modSubHarmonic, sigOsc1Sub);
    if (runs(modMultiOsc)) write(modMultiOsc, sigMultiOsc);
    if (runs(modRingmod)) {
        read(modRingmod, p.mix.ring1);
        read(modRingmod, p.mix.ring2);
        write(modRingmod, sigRingmod);
    }
    write(modNoise, sigWhite);
    write(modNoise, sigNull);
    if (runs(modPink)) {
        read(modPink, sigWhite);
        write(modPink, sigPink);
    }
    if (runs(modMixer)) {
        for (int k = 0; k < 3; ++k) read(modMixer, p.mix.mix[k]);
        write(modMixer, sigSub13);
        if (!(p.skip & skipMixer45)) {
            for (int k = 3; k < 5; ++k) read(modMixer, p.mix.mix[k]);
            write(modMixer, sigSub45);
        }
        write(modMixer, sigMixer);
    }
    if (runs(modWaveguide)) {
        write(modWaveguide, sigWDelay);
        read(modWaveguide, p.waveguide.feedbackSource);
        read(modWaveguide, p.waveguide.source);
    }
    if (runs(modShaper)) {
        read(modShaper, p.mix.shaperSource);
        write(modShaper, sigShaper);
    }
    for (int index = 0; index < 2; ++index) {
        const int m = modFilter1 + index;
        if (!runs(m)) continue;
        const FilterPartParams& f = p.filter[index];
        read(m, f.source);
        if (!f.onePoleChain) {
            write(m, sigFilterScratch);
            write(m, f.firstOutput);
            read(m, f.secondInput);
            read(m, f.addedSignal);
        }
        write(m, f.output);
    }
    if (runs(modFormant)) {
        read(modFormant, p.formant.source);
        write(modFormant, sigFormant);
    }
    // The amplifier overwrites its source with the DC-free value.
    read(modAmplifier, p.amp.source);
    write(modAmplifier, p.amp.source);
    return list;
}

uint32_t Bit(int32_t i) {
    return 1u << i;
}

// Index of the last write of `signal` before `end`, or -1.
int LastWrite(const AccessList& list, int32_t signal, int end) {
    for (int i = end - 1; i >= 0; --i)
        if (list.a[i].write && list.a[i].signal == signal) return i;
    return -1;
}

// Index of the first write of `signal` after `from` by another module than
// `module`, or -1.
int NextWrite(const AccessList& list, int32_t signal, int from, int module) {
    for (int i = from + 1; i < list.count; ++i)
        if (list.a[i].write && list.a[i].signal == signal && list.a[i].module != module) return i;
    return -1;
}

}  // namespace

VoiceBlockPlan PlanVoiceBlock(const PartRenderParams& part) {
    VoiceBlockPlan plan;
    const AccessList list = ListAccesses(part);
    uint32_t before[chainModuleCount] = {};  // modules that must run before each module
    uint32_t running = 0;
    for (int i = 0; i < list.count; ++i) {
        const Access& x = list.a[i];
        running |= Bit(x.module);
        if (x.write) {
            plan.written |= Bit(x.signal);
            const int previous = LastWrite(list, x.signal, i);
            if (previous >= 0 && list.a[previous].module != x.module)
                before[x.module] |= Bit(list.a[previous].module);
            continue;
        }
        const int writer = LastWrite(list, x.signal, i);
        if (writer >= 0) {  // the value of this sample
            if (list.a[writer].module != x.module) before[x.module] |= Bit(list.a[writer].module);
            const int next = NextWrite(list, x.signal, i, x.module);
            if (next >= 0) before[list.a[next].module] |= Bit(x.module);
            continue;
        }
        const int last = LastWrite(list, x.signal, list.count);
        if (last < 0) {  // nothing writes it
            plan.held |= Bit(x.signal);
            continue;
        }
        // The value of the previous sample, left by the last writer (which
        // may be the module itself: a loop).
        before[x.module] |= Bit(list.a[last].module);
        plan.delayed[x.module] |= Bit(x.signal);
    }
    const OscPartParams& o = part.osc;
    if (ModuleRuns(modOsc1, part.skip)) {  // OSC1's wraps restart the synced followers
        if (o.osc2Sync) before[modOsc2] |= Bit(modOsc1);
        if (o.osc3Sync) before[modOsc3] |= Bit(modOsc1);
    }

    // Everything each module waits for, directly or not.
    uint32_t reach[chainModuleCount];
    for (int m = 0; m < chainModuleCount; ++m) reach[m] = before[m] & running;
    for (bool grew = true; grew;) {
        grew = false;
        for (int m = 0; m < chainModuleCount; ++m) {
            uint32_t r = reach[m];
            for (int k = 0; k < chainModuleCount; ++k)
                if (reach[m] & Bit(k)) r |= reach[k];
            grew = grew || r != reach[m];
            reach[m] = r;
        }
    }
    // Steps: the earliest module in chain order whose waits outside its own
    // loop have all run, with the modules of its loop.
    uint32_t placed = 0;
    while (placed != running) {
        for (int m = 0; m < chainModuleCount; ++m) {
            if (!(running & Bit(m)) || (placed & Bit(m))) continue;
            uint32_t loop = Bit(m);
            for (int k = 0; k < chainModuleCount; ++k)
                if ((reach[m] & Bit(k)) && (reach[k] & Bit(m))) loop |= Bit(k);
            if (reach[m] & ~loop & ~placed) continue;
            plan.steps[plan.stepCount++] = {loop, (reach[m] & Bit(m)) != 0};
            placed |= loop;
            break;
        }
    }
    return plan;
}

}  // namespace zendari
