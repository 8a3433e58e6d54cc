// The static division of the 64 voices among the parts. A part's voices are
// consecutive; the voice limit is the number handed out. User-interface
// thread; the audio thread reads the words as they change (single stores).
#pragma once

#include "Engine.h"

namespace zendari {

// Walks the parts in order and gives each as many consecutive voices as its
// PartMix voice number asks, until 64 are given out.
void RecomputeAllotment(Engine& engine);

// Keeps the current voice limit and cuts the voice numbers of the later parts
// down to what still fits (a part that gets nothing becomes inactive).
void RecomputeAllotmentKeepLimit(Engine& engine);

// Number of voices currently allotted to a part.
int VoicesOfPart(const Engine& engine, int part);

}  // namespace zendari
