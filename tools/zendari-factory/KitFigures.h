// Figures of a drum kit on channel 10, key by key, as a drummer would judge
// it: each key struck alone (velocity 100, held 0.2 s) on a fresh copy of the
// instrument, its gated loudness, its brightness (the spectral centroid of
// the first 150 ms after the onset), how long it rings (from its loudest 10 ms
// block until it stays 25 dB under it) and its pitch where it has one. Two
// keys count as the same sound when their centroids lie within a factor of
// 1.35 and their ring times within a factor of 1.5. Single thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Instrument.h"

namespace zendari::factory {

struct KitKey {
    int key = 0;
    double levelDb = -200.0;
    double centroidHz = 0.0;
    double ringSeconds = 0.0;
    double pitchHz = 0.0;  // 0 without a clear pitch
};

// `makeInstrument` gives a fresh instrument with the kit for each key.
std::vector<KitKey> MeasureKit(const std::function<Instrument()>& makeInstrument, int firstKey,
                               int lastKey);

bool SameSound(const KitKey& a, const KitKey& b);
// The number of different sounds: each key joins the first earlier sound it
// matches, else starts a new one.
int DistinctSounds(const std::vector<KitKey>& keys);

std::string KitKeyLine(const KitKey& k);

}  // namespace zendari::factory
