// The key queries of the sequencer's key functions on a part's held-key map:
// whether any key is held, the n-th key from the lowest, the next key after
// the arpeggio cursor (ascending, wrapping), all keys in ascending order, and
// the new-key report. "Key hold" queries also count keys released since the
// part's last note-on, so the last chord stays latched. Audio thread.
#pragma once

#include <array>
#include <optional>

#include "HeldKeyMap.h"

namespace zendari {

// Cursor value before the lowest key: the next query finds the lowest key.
constexpr int32_t arpeggioCursorReset = -1;

struct ReportedKey {
    int key = 0;
    int velocity = 0;
};

bool AnyKeyHeld(const PartKeys& keys);
// n counts from 1.
std::optional<int> NthKey(const PartKeys& keys, int n, bool includeReleased);
// Moves the cursor to the key found.
std::optional<int> NextKey(PartKeys& keys, bool includeReleased);
// Returns how many keys were written to `out`.
int AllKeys(const PartKeys& keys, bool includeReleased, std::array<int, midiKeys>& out);
// The last note-on since the previous report, consumed by reading it.
std::optional<ReportedKey> TakeNewKey(PartKeys& keys);

}  // namespace zendari
