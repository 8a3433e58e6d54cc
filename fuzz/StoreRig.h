// What the bank and project file targets share: the program store with the
// plain editor over the fuzz rig, on a data folder of the process's own
// (removed at exit), put back to one starting state before every input; and
// the checks of what reading bank entries and applying programs leave.
// Single-threaded: one input at a time.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BankFile.h"
#include "FuzzSupport.h"
#include "PlainEditor.h"
#include "ProgramStore.h"
#include "SlotIds.h"

namespace zendari::fuzz {

namespace fs = std::filesystem;

// The store and everything it writes, with copies of the starting state. A
// target keeps one as a static of its own (the replay runs every target in
// one process), builds it with BuildStoreRig, shapes the starting state and
// calls KeepStart; Restart puts it back before each input.
struct StoreRig {
    Rig* rig = nullptr;
    fs::path folder;
    std::unique_ptr<PlainEditor> editor;
    std::unique_ptr<ProgramStore> store;

    std::unique_ptr<SoundData> startData;
    std::unique_ptr<PlainControlSet> startControls;
    std::unique_ptr<ProgramStore> startStore;
    std::unique_ptr<SequencerData> startSequence;
    std::array<PartSlotArray, numParts> startSlots{};
    std::array<PartSlotArray, numParts> startTargets{};
    std::array<PartMix, numParts> startMix{};
    std::array<PartMixTargets, numParts> startMixTargets{};
    GlobalSlotArray startGlobals{};
    GlobalSlotArray startGlobalTargets{};

    StoreRig() = default;
    StoreRig(const StoreRig&) = delete;
    StoreRig& operator=(const StoreRig&) = delete;
    // Forked replay children leave through _exit, so only the process that
    // made the folder removes it.
    ~StoreRig() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

// A memory-backed folder when there is one: the targets write whole bank and
// project files for every input.
inline fs::path PrivateDataFolder(const std::string& target) {
    std::error_code error;
    const fs::path shared = "/dev/shm";
    const fs::path base = fs::is_directory(shared, error) ? shared : fs::temp_directory_path();
    const fs::path folder =
        base / ("zendari-fuzz-" + target + "-" + std::to_string(static_cast<long>(getpid())));
    fs::remove_all(folder, error);
    fs::create_directories(folder / "Bank", error);
    fs::create_directories(folder / "Project", error);
    Check(fs::is_directory(folder / "Project"), "cannot make the data folder");
    return folder;
}

// The store as start-up leaves it: defaults captured, every part on its own
// program of the project bank, as the command-line tools have it.
inline void BuildStoreRig(StoreRig& s, const std::string& target) {
    s.rig = &FreshRig();
    s.folder = PrivateDataFolder(target);
    s.editor = std::make_unique<PlainEditor>(*s.rig->data);
    s.store = std::make_unique<ProgramStore>();
    InitProgramStore(*s.store, *s.rig->data, s.folder);
    s.store->editor = s.editor.get();
    CaptureDefaults(*s.store);
    for (int p = 0; p < numParts; ++p) {
        SelectBankForPart(*s.store, p, projectBankNumber);
        SelectProgramForPart(*s.store, p, p);
    }
}

inline void KeepStart(StoreRig& s) {
    const Synth& synth = *s.rig->synth;
    s.startData = std::make_unique<SoundData>(*s.rig->data);
    s.startControls = std::make_unique<PlainControlSet>(*s.rig->controls);
    s.startStore = std::make_unique<ProgramStore>(*s.store);
    s.startSequence = std::make_unique<SequencerData>(synth.sequencerData);
    s.startSlots = synth.engine.partSlots;
    s.startTargets = synth.engine.partTargets;
    s.startMix = synth.engine.partMix;
    s.startMixTargets = synth.engine.mixTargets;
    s.startGlobals = synth.engine.globals;
    s.startGlobalTargets = synth.engine.globalTargets;
}

inline void Restart(StoreRig& s) {
    Synth& synth = *s.rig->synth;
    *s.rig->data = *s.startData;
    *s.rig->controls = *s.startControls;
    *s.store = *s.startStore;
    synth.sequencerData = *s.startSequence;
    synth.engine.partSlots = s.startSlots;
    synth.engine.partTargets = s.startTargets;
    synth.engine.partMix = s.startMix;
    synth.engine.mixTargets = s.startMixTargets;
    synth.engine.globals = s.startGlobals;
    synth.engine.globalTargets = s.startGlobalTargets;
}

inline void WriteWholeFile(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    Check(out.good(), "cannot write the input file");
}

inline std::vector<uint8_t> WholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Inputs are files as they stand or, beginning with "ZDCF", a compact form
// that the target expands, so that small inputs reach every field of a large
// file: a version byte, the file's length (3 bytes, most significant first)
// and patches of offset (3 bytes), count (1 byte) and that many bytes,
// written in turn over a whole valid file of the version's layout whose
// byte 32 is the version. Bytes beyond the layout's end are 0xEE.
constexpr std::array<uint8_t, 4> compactMagic = {'Z', 'D', 'C', 'F'};
constexpr std::size_t compactHeadBytes = compactMagic.size() + 4;
constexpr std::size_t compactSlackBytes = 64;  // how far the length may exceed the layout

inline bool IsCompact(std::span<const uint8_t> bytes) {
    return bytes.size() >= compactHeadBytes &&
           std::equal(compactMagic.begin(), compactMagic.end(), bytes.begin());
}
inline int CompactVersion(std::span<const uint8_t> bytes) {
    return bytes[compactMagic.size()];
}

// `base` is a whole file of CompactVersion's layout.
inline std::vector<uint8_t> ExpandCompact(std::span<const uint8_t> bytes,
                                          std::span<const uint8_t> base) {
    const std::size_t at = compactMagic.size();
    const std::size_t length = std::min<std::size_t>(
        std::size_t{bytes[at + 1]} << 16 | std::size_t{bytes[at + 2]} << 8 | bytes[at + 3],
        base.size() + compactSlackBytes);
    std::vector<uint8_t> image(base.begin(), base.begin() + std::min(length, base.size()));
    image.resize(length, 0xEE);
    if (image.size() > versionOffset) image[versionOffset] = bytes[at];
    std::size_t next = compactHeadBytes;
    while (next + 4 <= bytes.size() && !image.empty()) {
        std::size_t offset =
            std::size_t{bytes[next]} << 16 | std::size_t{bytes[next + 1]} << 8 | bytes[next + 2];
        offset %= image.size();
        const std::size_t count = bytes[next + 3];
        next += 4;
        for (std::size_t k = 0; k < count && next < bytes.size(); ++k, ++next)
            if (offset + k < image.size()) image[offset + k] = bytes[next];
    }
    return image;
}

// The header and the 128 entries of `bank` in the layout of `version`
// (0..4; other versions have the layout of 4), with that version byte.
inline std::vector<uint8_t> BankLayoutImage(const Bank& bank, int version) {
    const int layout = version <= currentFormatVersion ? version : currentFormatVersion;
    const std::size_t recordBytes = layout >= 2 ? programRecordBytes : oldRecordBytes;
    std::vector<uint8_t> image(bank.header.begin(), bank.header.end());
    image[versionOffset] = static_cast<uint8_t>(version);
    for (int i = 0; i < programsPerBank; ++i) {
        image.insert(image.end(), bank.names[i].begin(), bank.names[i].end());
        image.insert(image.end(), bank.records[i].begin(), bank.records[i].begin() + recordBytes);
        if (layout < currentFormatVersion) continue;
        image.insert(image.end(), bank.labels[i].begin(), bank.labels[i].end());
        image.insert(image.end(), bank.reserved[i].begin(), bank.reserved[i].end());
    }
    return image;
}

// A bank whose every field is known and differs from entry to entry; `seed`
// tells two such banks apart. Names and labels are well-formed.
inline void FillPatternedBank(Bank& bank, const char* namePrefix, int seed) {
    bank.header = BankHeader{};
    const NameField bankName = MakeName(namePrefix);
    std::copy(bankName.begin(), bankName.end(), bank.header.begin());
    for (std::size_t k = versionOffset + 1; k < bankHeaderBytes; ++k)
        bank.header[k] = static_cast<uint8_t>(k * 7 + seed);
    const AxisLabels labels = DefaultLabels();
    for (int i = 0; i < programsPerBank; ++i) {
        const std::string name = std::string(namePrefix) + " " + std::to_string(i);
        bank.names[i] = MakeName(name);
        for (int j = 0; j < programRecordBytes; ++j)
            bank.records[i][j] = static_cast<uint8_t>((i * 3 + j + seed) % 129);
        bank.labels[i] = labels;
        bank.labels[i][0] = static_cast<uint8_t>('a' + (i + seed) % 26);
        bank.reserved[i].fill(static_cast<uint8_t>(i + seed));
    }
}

inline bool SameBank(const Bank& a, const Bank& b) {
    return a.header == b.header && a.names == b.names && a.records == b.records &&
           a.labels == b.labels && a.reserved == b.reserved;
}

// A name field holds at most 31 characters and its terminating zero; an
// axis label 15 and its zero.
inline bool Terminated(const NameField& name) {
    return name[nameBytes - 1] == 0;
}
inline bool LabelsTerminated(const AxisLabels& labels) {
    for (int k = 0; k < axisLabelCount; ++k)
        if (labels[axisLabelSize * k + axisLabelSize - 1] != 0) return false;
    return true;
}

inline void CheckTextFields(const Bank& bank, const char* what) {
    for (int i = 0; i < programsPerBank; ++i) {
        Check(Terminated(bank.names[i]), what);
        Check(LabelsTerminated(bank.labels[i]), what);
    }
}

// The record bytes of a modulation slot k: amount 36 + k, destination 85 + k;
// the destinations whose amount scale changed after version 2.
constexpr int amountByte1 = 36;
constexpr int destinationByte1 = 85;
constexpr int modulationSlots = 20;
constexpr int amountCentre = 64;
constexpr uint8_t frequencyDestinations[] = {13, 15, 31, 32, 33, 41, 43};

// A converted amount lies on the same side of the centre as the stored one,
// moved by the square root toward a distance of 64: its distance from the
// centre lies between the old distance and 64.
inline bool ConvertedAmountPlausible(int stored, int converted) {
    const int d = stored - amountCentre, e = converted - amountCentre;
    if ((d > 0) != (e > 0) || (d < 0) != (e < 0)) return false;
    const int lo = std::min(std::abs(d), amountCentre), hi = std::max(std::abs(d), amountCentre);
    return std::abs(e) >= lo && std::abs(e) <= hi;
}

// `after` is the record `before` read from `image` at `at` as `version`.
inline void CheckRecordRead(std::span<const uint8_t> image, std::size_t at, int version,
                            const ProgramRecord& before, const ProgramRecord& after) {
    const std::size_t stored = version >= 2 ? programRecordBytes : oldRecordBytes;
    auto read = [&](std::size_t j) { return at + j < image.size() ? image[at + j] : uint8_t{0}; };
    // Beyond the 512 bytes of an old record the entry keeps what it held.
    for (std::size_t j = stored; j < programRecordBytes; ++j)
        Check(after[j] == before[j], "an old record changed bytes beyond its 512");
    if (version == 0) {
        // The first layout moves into bytes 1..277; 1..14 stay where they were.
        Check(after[0] == 0, "a version-0 record gained byte 0");
        for (std::size_t j = 1; j <= 14; ++j)
            Check(after[j] == read(j), "a version-0 byte 1..14 moved");
        for (std::size_t j = 278; j < stored; ++j)
            Check(after[j] == 0, "a version-0 record has bytes beyond the converted layout");
        return;
    }
    const bool converted = version <= 2;
    for (std::size_t j = 0; j < stored; ++j) {
        const bool amount = j >= amountByte1 && j < amountByte1 + modulationSlots;
        if (converted && amount) continue;
        Check(after[j] == read(j), "a record byte is not the file's (or zero where it ends)");
    }
    if (!converted) return;
    for (int k = 0; k < modulationSlots; ++k) {
        const int old = read(amountByte1 + k), now = after[amountByte1 + k];
        const uint8_t destination = after[destinationByte1 + k];
        const bool frequency =
            std::find(std::begin(frequencyDestinations), std::end(frequencyDestinations),
                      destination) != std::end(frequencyDestinations);
        Check(frequency ? ConvertedAmountPlausible(old, now) : now == old,
              "an amount conversion out of its rule");
    }
}

// `after` is `before` read over by the bank `image` of `version` (0..4):
// the header and each entry take what the image holds and keep their
// previous content where it ends; names and labels end in their zero.
inline void CheckBankRead(std::span<const uint8_t> image, int version, const Bank& before,
                          const Bank& after, const AxisLabels& defaultLabels) {
    const std::size_t recordBytes = version >= 2 ? programRecordBytes : oldRecordBytes;
    const bool ownLabels = version >= currentFormatVersion;
    const std::size_t entryBytes =
        nameBytes + recordBytes + (ownLabels ? axisLabelBytes + reservedBlockBytes : 0);
    auto from = [&](std::size_t at, uint8_t previous) {
        return at < image.size() ? image[at] : previous;
    };
    for (std::size_t k = 0; k < bankHeaderBytes; ++k)
        Check(after.header[k] == from(k, before.header[k]), "a header byte is not the file's");
    for (int i = 0; i < programsPerBank; ++i) {
        const std::size_t at = bankHeaderBytes + i * entryBytes;
        for (std::size_t k = 0; k + 1 < nameBytes; ++k)
            Check(after.names[i][k] == from(at + k, before.names[i][k]),
                  "a name byte is not the file's");
        Check(Terminated(after.names[i]), "a name without its terminating zero");
        if (at + nameBytes >= image.size()) {
            Check(after.records[i] == before.records[i] && after.labels[i] == before.labels[i] &&
                      after.reserved[i] == before.reserved[i],
                  "an entry the file does not reach changed");
            continue;
        }
        CheckRecordRead(image, at + nameBytes, version, before.records[i], after.records[i]);
        if (!ownLabels) {
            Check(after.labels[i] == defaultLabels && after.reserved[i] == ReservedBlock{},
                  "an old entry without the default labels and a zero reserved block");
            continue;
        }
        const std::size_t labels = at + nameBytes + recordBytes;
        for (std::size_t k = 0; k < axisLabelBytes; ++k) {
            const bool terminator = k % axisLabelSize == axisLabelSize - 1;
            Check(terminator || after.labels[i][k] == from(labels + k, before.labels[i][k]),
                  "a label byte is not the file's");
        }
        Check(LabelsTerminated(after.labels[i]), "a label without its terminating zero");
        for (std::size_t k = 0; k < reservedBlockBytes; ++k)
            Check(after.reserved[i][k] == from(labels + axisLabelBytes + k, before.reserved[i][k]),
                  "a reserved byte is not the file's");
    }
}

// The values the control tick glides toward their targets and sums into
// pitches; a non-finite one would spread into every voice of the part.
constexpr int smoothedEffectSlots[] = {281, 282, 283, 284, 288, 289, 294, 295, 296};
constexpr int pitchInputSlots[] = {slotMasterCoarse,    slotMasterFine,    slotPitchCorrection,
                                   slotOsc1Coarse,      slotOsc1Fine,      slotOsc2Coarse,
                                   slotOsc2Fine,        slotOsc3Coarse,    slotOsc3Fine,
                                   slotWaveDelayCoarse, slotWaveDelayFine, slotMultiOscPitch};

// Names the slot when the check fails.
inline void CheckSlot(bool ok, const char* what, int slot) {
    if (ok) return;
    char text[96];
    std::snprintf(text, sizeof text, "%s (slot %d)", what, slot);
    Check(false, text);
}

inline void CheckPartValuesFinite(const Engine& e, int part) {
    const PartSlotArray& now = e.partSlots[part];
    const PartSlotArray& target = e.partTargets[part];
    auto smoothed = [&](int i) {
        CheckSlot(std::isfinite(now.F(i)) && std::isfinite(target.F(i)),
                  "a program left a non-finite smoothed value", i);
    };
    for (int i = 1; i <= slotMultiOscDetune; ++i) smoothed(i);
    for (int i : smoothedEffectSlots) smoothed(i);
    for (int i : pitchInputSlots)
        CheckSlot(std::isfinite(now.F(i)), "a program left a non-finite pitch value", i);
    CheckSlot(std::isfinite(now.F(slotMorphFactor)), "a program left a non-finite morph speed",
              slotMorphFactor);
    for (int axis = 0; axis < 2 * morphAxisCount; ++axis)
        CheckSlot(std::isfinite(now.F(slotMorphTarget + axis)),
                  "a program left a non-finite axis position", slotMorphTarget + axis);
}

}  // namespace zendari::fuzz
