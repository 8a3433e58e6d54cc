// Key queries over the 128 key states of a part.
#include "ArpeggioKeys.h"

namespace zendari {

namespace {

// A released key counts only on request; a key in any state other than held or released never
// does.
bool Counts(const PartKeys& keys, int key, bool includeReleased) {
    const uint8_t state = keys.state[key];
    return state == keyHeld || (includeReleased && state == keyReleased);
}

}  // namespace

bool AnyKeyHeld(const PartKeys& keys) {
    for (uint8_t state : keys.state)
        if (state == keyHeld) return true;
    return false;
}

// Short-circuiting raises the count only for matching keys: with 60, 64 and 67 held, n = 2 gives
// 64. An n of 0 or beyond the matches gives no key.
std::optional<int> NthKey(const PartKeys& keys, int n, bool includeReleased) {
    int seen = 0;
    for (int key = 0; key < midiKeys; ++key)
        if (Counts(keys, key, includeReleased) && ++seen == n) return key;
    return std::nullopt;
}

std::optional<int> NextKey(PartKeys& keys, bool includeReleased) {
    const int cursor = keys.arpeggioCursor;
    // Running k up to midiKeys tests the cursor's own key last, so a single held key repeats. If
    // nothing matches, the cursor stays put.
    for (int k = 1; k <= midiKeys; ++k) {
        // The second modulo keeps the index valid for a negative cursor; from -1 the search starts
        // at key 0.
        const int key = ((cursor + k) % midiKeys + midiKeys) % midiKeys;
        if (Counts(keys, key, includeReleased)) {
            keys.arpeggioCursor = key;
            return key;
        }
    }
    return std::nullopt;
}

// Entries of out past the returned count keep their old values.
int AllKeys(const PartKeys& keys, bool includeReleased, std::array<int, midiKeys>& out) {
    int count = 0;
    for (int key = 0; key < midiKeys; ++key)
        if (Counts(keys, key, includeReleased)) out[count++] = key;
    return count;
}

std::optional<ReportedKey> TakeNewKey(PartKeys& keys) {
    if (keys.newKey == 0) return std::nullopt;
    keys.newKey = 0;
    return ReportedKey{keys.lastKey, keys.lastVelocity};
}

}  // namespace zendari
