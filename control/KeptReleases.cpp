// Releases kept aside: atomic bits per key and per controller, set by the
// producer with release order and taken by the consumer with acquire order.
#include "KeptReleases.h"

#include "PartEvents.h"

namespace zendari {

namespace {

// Decides where an incoming MIDI message goes and holds releases that can't enter the ring. The
// producer places each message in the ring, among the kept bits or in the dropped count. The
// consumer takes the kept bits as a batch and then finishes that batch, which lets the ring accept
// messages again once nothing newer was posted. The posted and taken counters carry this state
// between the two sides.
constexpr int ccFirstKeptMode = 120;  // all sound off
constexpr int sustainBit = 0;

// The kept controller of a controller release: bit 0 for the sustain pedal,
// 1..8 for the channel-mode controllers 120..127.
int ControllerBit(int controller) {
    return controller == ccSustain ? sustainBit : 1 + controller - ccFirstKeptMode;
}

int ControllerOfBit(int bit) {
    // Inverse of ControllerBit, so both must change together: bit 4 gives 120 + 4 - 1 = 123, and
    // 123 gives bit 4 again.
    return bit == sustainBit ? ccSustain : ccFirstKeptMode + bit - 1;
}

uint32_t Pack(uint8_t status, int data1, int data2) {
    return status | static_cast<uint32_t>(data1) << 8 | static_cast<uint32_t>(data2) << 16;
}

}  // namespace

bool IsReleaseMessage(uint32_t message) {
    const MidiMessage m = DecodeMessage(message);
    if (m.status >= midiSystem) return false;
    if (m.IsNote()) return !m.IsNoteStart();
    if (m.Kind() != midiController) return false;
    // A sustain message counts only with a value below 64, a channel-mode message with any value.
    return (m.data1 == ccSustain && m.data2 < 64) || m.data1 >= ccFirstKeptMode;
}

Admission AdmitMessage(const KeptReleases& kept, uint32_t message, uint32_t pending,
                       uint32_t capacity, uint32_t releaseRoom) {
    const bool release = IsReleaseMessage(message);
    // Ordinary messages stop short of the end so that releases still find room: with capacity 256
    // and release room 32, they enter up to 223 pending, releases up to 255. While kept releases
    // wait, nothing enters the ring, or a later note-on could overtake an earlier release of its
    // key.
    if (!KeptReleasesWaiting(kept) && pending + (release ? 0 : releaseRoom) < capacity)
        return Admission::ring;
    return release ? Admission::keepAside : Admission::drop;
}

Placement PlaceMessage(KeptReleases& kept, std::atomic<uint32_t>& dropped, uint32_t message,
                       uint32_t timeStamp, uint32_t pending, uint32_t capacity,
                       uint32_t releaseRoom) {
    switch (AdmitMessage(kept, message, pending, capacity, releaseRoom)) {
        case Admission::ring:
            return Placement::ring;
        case Admission::keepAside:
            KeepRelease(kept, message, timeStamp);
            return Placement::keptAside;
        case Admission::drop:
            break;
    }
    dropped.fetch_add(1, std::memory_order_relaxed);
    return Placement::dropped;
}

bool KeptReleasesWaiting(const KeptReleases& kept) {
    return kept.posted.load(std::memory_order_acquire) !=
           kept.taken.load(std::memory_order_acquire);
}

void KeepRelease(KeptReleases& kept, uint32_t message, uint32_t timeStamp) {
    const MidiMessage m = DecodeMessage(message);
    const int channel = m.Channel();
    if (m.IsNote()) {
        // A note-on that acts as a release is kept as a note-off with velocity 0.
        const uint8_t velocity = m.Kind() == midiNoteOff ? m.data2 : 0;
        kept.velocity[channel][m.data1].store(velocity, std::memory_order_relaxed);
        // The velocity is stored first, so whoever acquires the bit sees it. Key 60 is bit 28 of
        // word 1; a repeated release before the take merges into one, with the latest velocity.
        kept.keys[channel][m.data1 / 32].fetch_or(1u << (m.data1 % 32), std::memory_order_release);
    } else {
        const int bit = ControllerBit(m.data1);
        kept.value[channel][bit].store(m.data2, std::memory_order_relaxed);
        kept.controllers[channel].fetch_or(static_cast<uint16_t>(1u << bit),
                                           std::memory_order_release);
    }
    kept.timeStamp.store(timeStamp, std::memory_order_relaxed);
    // Raised after the bits are set. The separate load and store lose no count only with a single
    // producer.
    kept.posted.store(kept.posted.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void TakeKeptReleases(KeptReleases& kept, KeptBatch& batch) {
    // Read before the bits: a release arriving during the scan may be taken already, but its count
    // stays unfinished. Reading it afterwards could mark a release as taken whose bit the scan had
    // passed.
    batch.posted = kept.posted.load(std::memory_order_acquire);
    batch.timeStamp = kept.timeStamp.load(std::memory_order_relaxed);
    batch.count = 0;
    for (int channel = 0; channel < midiChannels; ++channel) {
        const auto noteOff = static_cast<uint8_t>(midiNoteOff | channel);
        for (int word = 0; word < keyWords; ++word) {
            uint32_t bits = kept.keys[channel][word].exchange(0, std::memory_order_acquire);
            // Messages come out by channel and ascending key, then controllers, not in order of
            // arrival, and share one time stamp.
            for (int key = word * 32; bits != 0; ++key, bits >>= 1) {
                if ((bits & 1) == 0) continue;
                const int velocity = kept.velocity[channel][key].load(std::memory_order_relaxed);
                batch.messages[batch.count++] = Pack(noteOff, key, velocity);
            }
        }
        const auto controller = static_cast<uint8_t>(midiController | channel);
        const uint16_t bits = kept.controllers[channel].exchange(0, std::memory_order_acquire);
        for (int bit = 0; bit < keptControllers; ++bit) {
            if ((bits & (1u << bit)) == 0) continue;
            const int value = kept.value[channel][bit].load(std::memory_order_relaxed);
            batch.messages[batch.count++] = Pack(controller, ControllerOfBit(bit), value);
        }
    }
}

void FinishKeptReleases(KeptReleases& kept, const KeptBatch& batch) {
    // Stores the batch's count, not the current one: if 5 was read and 6 is posted since, releases
    // still count as waiting.
    kept.taken.store(batch.posted, std::memory_order_release);
}

}  // namespace zendari
