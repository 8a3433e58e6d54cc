// The signal reads and writes of one voice sample, listed in the order the
// chain makes them (BeginModule and the module runs), give the block order:
// a writer runs before every reader that gets its value, a reader before a
// later writer that would overwrite the value it needs, and the writers of
// one signal keep their chain order (the last one leaves the value the next
// sample starts from). Modules that wait for each other form one step.
#include "VoiceBlockPlan.h"

#include <algorithm>

#include "VoiceRender.h"

namespace zendari {

namespace {

struct Access {
    int module;
    int32_t signal;
    bool write;
};

// At most 6 accesses for most modules, 8 for the mixer, 41 in all.
constexpr int maxAccesses = VoicePlanCache::maxAccesses;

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

// OSC1's wraps restart a synced follower in the same sample.
uint32_t SyncedFollowers(const PartRenderParams& p) {
    if (!ModuleRuns(modOsc1, p.skip)) return 0;
    return (p.osc.osc2Sync ? 1u << modOsc2 : 0u) | (p.osc.osc3Sync ? 1u << modOsc3 : 0u);
}

uint32_t Encode(const Access& x) {
    return static_cast<uint32_t>(x.module) << 16 | static_cast<uint32_t>(x.signal) << 1 |
           (x.write ? 1u : 0u);
}

uint32_t Bit(int32_t i) {
    return 1u << i;
}

// Where each signal is written in the list (at most a few writers each).
struct SignalWrites {
    static constexpr int maxWriters = 4;
    int at[signalWords][maxWriters];
    int count[signalWords] = {};

    explicit SignalWrites(const AccessList& list) {
        for (int i = 0; i < list.count; ++i) {
            const Access& x = list.a[i];
            if (x.write && count[x.signal] < maxWriters) at[x.signal][count[x.signal]++] = i;
        }
    }
    // The last write of `signal` before list index `end`, or -1.
    int Last(int32_t signal, int end) const {
        for (int k = count[signal] - 1; k >= 0; --k)
            if (at[signal][k] < end) return at[signal][k];
        return -1;
    }
    // The first write of `signal` after list index `from` by another module
    // than `module`, or -1.
    int Next(const AccessList& list, int32_t signal, int from, int module) const {
        for (int k = 0; k < count[signal]; ++k)
            if (at[signal][k] > from && list.a[at[signal][k]].module != module)
                return at[signal][k];
        return -1;
    }
};

// Steps of one module each: the earliest module in chain order whose waits
// have all run. False when the modules wait for each other in a loop.
bool OrderModules(const uint32_t* before, uint32_t running, VoiceBlockPlan& plan) {
    plan.stepCount = 0;
    uint32_t placed = 0;
    while (placed != running) {
        int next = -1;
        for (int m = 0; m < chainModuleCount && next < 0; ++m)
            if ((running & Bit(m)) && !(placed & Bit(m)) && !(before[m] & running & ~placed))
                next = m;
        if (next < 0) return false;
        plan.steps[plan.stepCount++] = {Bit(next), false};
        placed |= Bit(next);
    }
    return true;
}

// The same with loops: the modules a module waits for and that wait for it
// (directly or not) form one step with it.
void OrderModulesWithLoops(const uint32_t* before, uint32_t running, VoiceBlockPlan& plan) {
    uint32_t reach[chainModuleCount];  // everything each module waits for (Warshall)
    for (int m = 0; m < chainModuleCount; ++m) reach[m] = before[m] & running;
    for (int k = 0; k < chainModuleCount; ++k)
        for (int m = 0; m < chainModuleCount; ++m)
            if (reach[m] & Bit(k)) reach[m] |= reach[k];
    uint32_t loop[chainModuleCount];  // the modules each one forms a loop with
    for (int m = 0; m < chainModuleCount; ++m) {
        loop[m] = Bit(m);
        for (int k = 0; k < chainModuleCount; ++k)
            if ((reach[m] & Bit(k)) && (reach[k] & Bit(m))) loop[m] |= Bit(k);
    }
    plan.stepCount = 0;
    uint32_t placed = 0;
    while (placed != running) {
        for (int m = 0; m < chainModuleCount; ++m) {
            if (!(running & Bit(m)) || (placed & Bit(m)) || (reach[m] & ~loop[m] & ~placed))
                continue;
            plan.steps[plan.stepCount++] = {loop[m], (reach[m] & Bit(m)) != 0};
            placed |= loop[m];
            break;
        }
    }
}

VoiceBlockPlan PlanFor(const PartRenderParams& part, const AccessList& list) {
    VoiceBlockPlan plan;
    const SignalWrites writes(list);
    uint32_t before[chainModuleCount] = {};  // modules that must run before each module
    uint32_t running = 0;
    for (int i = 0; i < list.count; ++i) {
        const Access& x = list.a[i];
        running |= Bit(x.module);
        const int previous = writes.Last(x.signal, i);
        if (x.write) {
            plan.written |= Bit(x.signal);
            if (previous >= 0 && list.a[previous].module != x.module)
                before[x.module] |= Bit(list.a[previous].module);
            continue;
        }
        plan.read |= Bit(x.signal);
        if (previous >= 0) {  // the value of this sample
            if (list.a[previous].module != x.module)
                before[x.module] |= Bit(list.a[previous].module);
            const int next = writes.Next(list, x.signal, i, x.module);
            if (next >= 0) before[list.a[next].module] |= Bit(x.module);
            continue;
        }
        const int last = writes.Last(x.signal, list.count);
        if (last < 0) {  // nothing writes it
            plan.held |= Bit(x.signal);
            continue;
        }
        // The value of the previous sample, left by the last writer (which
        // may be the module itself: a loop).
        before[x.module] |= Bit(list.a[last].module);
        plan.delayed[x.module] |= Bit(x.signal);
    }
    const uint32_t synced = SyncedFollowers(part);
    for (int m : {modOsc2, modOsc3})
        if (synced & Bit(m)) before[m] |= Bit(modOsc1);

    if (!OrderModules(before, running, plan)) OrderModulesWithLoops(before, running, plan);
    return plan;
}

}  // namespace

VoiceBlockPlan PlanVoiceBlock(const PartRenderParams& part) {
    return PlanFor(part, ListAccesses(part));
}

const VoiceBlockPlan& PlanVoiceBlock(const PartRenderParams& part, VoicePlanCache& cache) {
    const AccessList list = ListAccesses(part);
    uint32_t key[maxAccesses + 1];
    for (int i = 0; i < list.count; ++i) key[i] = Encode(list.a[i]);
    key[list.count] = SyncedFollowers(part);
    const int length = list.count + 1;
    if (length > maxAccesses || length != cache.accessCount ||
        !std::equal(key, key + length, cache.accesses)) {
        cache.plan = PlanFor(part, list);
        cache.accessCount = length <= maxAccesses ? length : -1;
        std::copy(key, key + std::min(length, maxAccesses), cache.accesses);
    }
    return cache.plan;
}

}  // namespace zendari
