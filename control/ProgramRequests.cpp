// Program-change requests and the notes that wait for their load. The
// request words are single atomic stores; the waiting notes live in the
// audio thread's own arrays.
#include "ProgramRequests.h"

#include "NoteHandling.h"
#include "PartEvents.h"

namespace zendari {

namespace {

constexpr uint32_t sequenceStep = 1u << programRequestSequenceShift;

// Compares whole request words, sequence number included, so finishing an older request does not
// end the wait for a newer one. The acquire load pairs with the release store in
// FinishProgramRequest.
bool LoadPending(const ControlState& c, int part) {
    const uint32_t posted = c.programPosted[part];
    return posted != c.deferred[part].abandoned &&
           posted != c.programDone[part].load(std::memory_order_acquire);
}

// With no room left, a note-off takes its waiting note-on with it (neither
// plays) rather than going ahead of it and leaving the note hanging.
bool DropWaitingNote(DeferredNotes& d, uint32_t message) {
    const MidiMessage off = DecodeMessage(message);
    if (off.IsNoteStart()) return false;
    // Searches from the newest note back, so when a key waits twice its latest note-on goes;
    // closing the gap keeps the others in order of arrival.
    for (int i = d.count - 1; i >= 0; --i) {
        const MidiMessage on = DecodeMessage(d.message[i]);
        if (!on.IsNoteStart() || on.data1 != off.data1) continue;
        for (int j = i + 1; j < d.count; ++j) d.message[j - 1] = d.message[j];
        --d.count;
        return true;
    }
    return false;
}

void PlayNotes(Synth& s, int part) {
    DeferredNotes& d = s.control.deferred[part];
    for (int i = 0; i < d.count; ++i) {
        const MidiMessage m = DecodeMessage(d.message[i]);
        PartEvent(s, part, m.status, m.data1, m.data2, 0);
    }
    d.count = 0;
}

}  // namespace

void PostProgramRequest(ControlState& c, int part, int bank, int program) {
    uint32_t sequence = (c.programPosted[part] & programRequestSequenceMask) + sequenceStep;
    sequence &= programRequestSequenceMask;
    // Numbers wrap from 127 to 1. Skipping 0 keeps a posted word from being zero, and the new
    // number tells a repeated bank and program apart from the last request.
    if (sequence == 0) sequence = sequenceStep;
    const uint32_t request = sequence | static_cast<uint32_t>(part) << 16 |
                             (static_cast<uint32_t>(bank) & 0xFF) << 8 |
                             (static_cast<uint32_t>(program) & 0xFF);
    // Kept without the waiting bit, just as TakeProgramChangeRequest returns it, so the finished
    // word can match.
    c.programPosted[part] = request;
    c.programRequest[part].store(request | programRequestWaiting, std::memory_order_release);
}

std::optional<uint32_t> TakeProgramChangeRequest(ControlState& c) {
    for (auto& word : c.programRequest) {
        // Reading and clearing in one step means a request posted meanwhile is not wiped out
        // unread.
        const uint32_t request = word.exchange(0, std::memory_order_acquire);
        if ((request & programRequestWaiting) != 0) return request & ~programRequestWaiting;
    }
    return std::nullopt;
}

void FinishProgramRequest(ControlState& c, uint32_t request) {
    const int part = RequestPart(request);
    if (part < numParts) c.programDone[part].store(request, std::memory_order_release);
}

void SetProgramLoader(ControlState& c, bool present) {
    c.programLoader.store(present ? 1 : 0, std::memory_order_release);
}

bool DeferNoteWhileLoading(Synth& s, int part, uint32_t message) {
    ControlState& c = s.control;
    if (c.programLoader.load(std::memory_order_relaxed) == 0 || !LoadPending(c, part)) return false;
    DeferredNotes& d = c.deferred[part];
    // When full, a note-on gets false and plays now, ahead of the waiting notes.
    if (d.count == deferredNoteCapacity) return DropWaitingNote(d, message);
    // Patience runs from the first waiting note, not from the request, and later notes do not
    // extend it.
    if (d.count == 0) d.sinceTick = s.engine.tickCounter.load(std::memory_order_relaxed);
    d.message[d.count++] = message;
    return true;
}

void PlayDeferredNotes(Synth& s, uint32_t tick) {
    ControlState& c = s.control;
    const auto patienceTicks =
        static_cast<uint32_t>(programLoadPatienceMs / s.engine.msPerTick) + 1;
    for (int p = 0; p < numParts; ++p) {
        DeferredNotes& d = c.deferred[p];
        if (d.count == 0) continue;
        // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFE to 3 is 5
        // ticks.
        const bool overdue = tick - d.sinceTick > patienceTicks;
        if (LoadPending(c, p) && !overdue) continue;
        // Giving up on this request lets later notes play at once, while a new request has another
        // number and makes them wait again.
        if (overdue) d.abandoned = c.programPosted[p];
        PlayNotes(s, p);
    }
}

}  // namespace zendari
