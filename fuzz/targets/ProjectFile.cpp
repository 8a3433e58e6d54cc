// Fuzz target: a project file, opened as the project commands open one:
// LoadProjectFile, then what the open sequence does below the window (every
// part's whole-program apply and sequencer tempo, the editor and the
// settings pages reloaded). Inputs are files as they stand or the compact
// form of StoreRig.h over a whole valid project of other content than the
// starting one. Checked: a file the loader reports unusable changes nothing;
// otherwise every field is the file's where the file reaches it and keeps
// its value where it does not, every part's bank and program are in range,
// the engine values are finite, the song's consumers cope, and the project
// written, opened and written again gives the same bytes.
#include <array>
#include <cmath>
#include <cstdio>

#include "ApplyOperations.h"
#include "ProjectFile.h"
#include "SequencerRuntime.h"
#include "SongEdit.h"
#include "StoreRig.h"

namespace zendari::fuzz {

namespace {

constexpr int lowestVersion = 2;

// Where the blocks after the project bank begin in a file of `version`.
struct ProjectLayout {
    std::size_t partNumbers, mixer, globals, sequencer, tail, end;
};
ProjectLayout LayoutOf(int version) {
    ProjectLayout l;
    l.partNumbers = BankFileSize(version);
    l.mixer = l.partNumbers + projectPartNumbersBytes;
    l.globals = l.mixer + projectMixerBytes;
    l.sequencer = l.globals + globalSlotCount;
    l.tail = l.sequencer + sequencerStorageBytes;
    l.end = l.tail + projectTailBytes;
    return l;
}

bool Readable(std::span<const uint8_t> image) {
    return image.size() > versionOffset && image[versionOffset] >= lowestVersion &&
           image[versionOffset] <= currentFormatVersion;
}

std::vector<uint8_t> SequencerImage(const SequencerData& data) {
    std::vector<uint8_t> image;
    ByteWriter out(image);
    SaveSequencerData(data, out);
    return image;
}

// Patterns, settings and a song of twenty entries, every value in range.
void FillPatternedSequence(SequencerData& d) {
    InitSequencerData(d);
    for (int p = 0; p < numParts; ++p) {
        PartSequence& part = d.parts[p];
        part.group = p % 4, part.bank = p * 3 % 8, part.number = p * 5 % 8, part.measure = p % 4;
        part.keyFunction = p % 5, part.keyMode = p % 2;
        part.restartWithPart1 = p % 2, part.tempoLink = p % 3 != 0, part.sequencerOn = p % 2;
        part.tempoPosition = 100 + 10 * p;
        for (int r = 0; r < patternRows; ++r) {
            PatternRow& row = part.rows[r];
            row.noteLength = (r * 7 + p) % stepsPerPattern + 1;
            row.controlLength = (r * 5 + p) % stepsPerPattern + 1;
            for (int s = 0; s < stepsPerRow; ++s) {
                const int k = r + s + p;
                row.steps[s] = {24 + k % 73,      k * 3 % 66, k % 129,    k * 7 % 129, k % 18,
                                25 * (1 + k % 4), k % 7 == 0, k % 5 == 0, k % 9};
            }
        }
    }
    d.song.length = 20;
    for (int e = 0; e < songCapacity; ++e)
        d.song.entries[e] = {PatternCode(e % 4, e % 8, e * 3 % 8), (e * 397) & 0x0FFF, e % 256};
}

// The starting state and the other content compact inputs patch.
struct ProjectRig {
    StoreRig s;
    std::array<std::vector<uint8_t>, 3> bases;  // layouts of versions 2, 3 and 4
};

// The image after the project bank: parts on their own project-bank
// programs, the starting mixer and global bytes with other sends, levels
// and pans, patterned sequencer data, 44100 Hz and patterned reserved blocks.
std::vector<uint8_t> RestOfBase(const SoundData& data) {
    std::vector<uint8_t> rest;
    ByteWriter out(rest);
    for (int p = 0; p < numParts; ++p) {
        out.Byte(0);
        out.Byte(static_cast<uint8_t>(p));
    }
    for (int p = 0; p < numParts; ++p) {
        MixerSettings mixer = data.mixerSettings[p];
        for (int c : {mixReverbSend, mixChorusSend, mixVolume, mixPan})
            mixer[c] = static_cast<uint8_t>((mixer[c] + 3 * p + 1) % 128);
        out.Bytes(mixer.data(), mixer.size());
    }
    GlobalSettings globals = data.globalSettings;
    for (int i : {globalMasterLevel, globalMasterPanning, globalReverbLevel, globalChorusLevel})
        globals[i] = static_cast<uint8_t>((globals[i] + 5) % 128);
    out.Bytes(globals.data(), globals.size());
    auto sequence = std::make_unique<SequencerData>();
    FillPatternedSequence(*sequence);
    SaveSequencerData(*sequence, out);
    out.U32Be(44100);
    out.Zeros(projectTailBytes - projectTailBlockBytes - 4);
    for (int k = 0; k < projectTailBlockBytes; ++k) out.Byte(static_cast<uint8_t>(k * 13));
    return rest;
}

ProjectRig& Start() {
    static ProjectRig r;
    if (!r.s.store) {
        BuildStoreRig(r.s, "ProjectFile");
        KeepStart(r.s);
        auto bank = std::make_unique<Bank>();
        FillPatternedBank(*bank, "Project", 30);
        const std::vector<uint8_t> rest = RestOfBase(*r.s.startData);
        for (int version = lowestVersion; version <= currentFormatVersion; ++version) {
            std::vector<uint8_t>& base = r.bases[version - lowestVersion];
            base = BankLayoutImage(*bank, version);
            base.insert(base.end(), rest.begin(), rest.end());
            Check(base.size() == ProjectFileSize(version), "base project size");
        }
    }
    Restart(r.s);
    return r;
}

std::vector<uint8_t> Expanded(ProjectRig& r, std::span<const uint8_t> bytes) {
    if (!IsCompact(bytes)) return {bytes.begin(), bytes.end()};
    const int version = CompactVersion(bytes);
    const int layout = version == 2 || version == 3 ? version : currentFormatVersion;
    return ExpandCompact(bytes, r.bases[layout - lowestVersion]);
}

// Everything a project load may change.
struct Snapshot {
    Bank projectBank;
    std::array<Bank, numParts> copies;
    std::array<int, numParts> bankNumber, programNumber;
    std::array<ProgramRecord, numParts> current;
    std::array<AxisLabels, numParts> labels;
    std::array<ReservedBlock, numParts> reserved;
    std::array<MixerSettings, numParts> mixer;
    GlobalSettings globals;
    std::vector<uint8_t> sequence;
    std::array<uint8_t, projectTailBlockBytes> tailBlocks;
};

std::unique_ptr<Snapshot> Take(const ProgramStore& store) {
    const SoundData& data = *store.data;
    auto shot = std::make_unique<Snapshot>();
    shot->projectBank = store.projectBank;
    shot->copies = store.bankCopy;
    shot->bankNumber = store.bankNumber;
    shot->programNumber = store.programNumber;
    shot->current = data.currentProgram;
    shot->labels = data.currentLabels;
    shot->reserved = data.currentReserved;
    shot->mixer = data.mixerSettings;
    shot->globals = data.globalSettings;
    shot->sequence = SequencerImage(data.synth->sequencerData);
    shot->tailBlocks = store.projectTailBlocks;
    return shot;
}

bool Same(const Snapshot& a, const Snapshot& b) {
    for (int p = 0; p < numParts; ++p)
        if (!SameBank(a.copies[p], b.copies[p])) return false;
    return SameBank(a.projectBank, b.projectBank) && a.bankNumber == b.bankNumber &&
           a.programNumber == b.programNumber && a.current == b.current && a.labels == b.labels &&
           a.reserved == b.reserved && a.mixer == b.mixer && a.globals == b.globals &&
           a.sequence == b.sequence && a.tailBlocks == b.tailBlocks;
}

// What the part numbers of the file leave: the bank named and the program
// chosen of it where both are there and valid.
void CheckParts(const ProgramStore& store, std::span<const uint8_t> image, const ProjectLayout& at,
                const Snapshot& before) {
    const SoundData& data = *store.data;
    for (int p = 0; p < numParts; ++p) {
        const int bank = store.bankNumber[p], program = store.programNumber[p];
        Check(bank >= noBank && bank <= lastBankFile, "a bank number out of range");
        Check(program >= noProgram && program < programsPerBank, "a program number out of range");
        CheckTextFields(store.bankCopy[p], "a bank copy with an unterminated name or label");
        const std::size_t bankByte = at.partNumbers + 2 * p;
        if (image.size() <= bankByte) {
            Check(bank == before.bankNumber[p] && program == before.programNumber[p],
                  "a part the file does not reach changed its bank or program");
            Check(store.bankCopy[p].names == std::array<NameField, programsPerBank>{},
                  "a bank copy kept its names through a project load");
            continue;
        }
        if (image[bankByte] > lastBankFile) continue;
        Check(bank == image[bankByte], "a part is not on the file's bank");
        if (bank == projectBankNumber)
            Check(store.bankCopy[p].names == store.projectBank.names &&
                      store.bankCopy[p].records == store.projectBank.records &&
                      store.bankCopy[p].labels == store.projectBank.labels &&
                      store.bankCopy[p].reserved == store.projectBank.reserved,
                  "a part on the project bank holds another copy");
        const bool chosen = image.size() > bankByte + 1 && image[bankByte + 1] < programsPerBank;
        if (!chosen) {
            Check(program == noProgram, "a part has a program the file did not choose");
            continue;
        }
        Check(program == image[bankByte + 1], "a part is not on the file's program");
        const Bank& copy = store.bankCopy[p];
        Check(data.currentProgram[p] == copy.records[program] &&
                  data.currentLabels[p] == copy.labels[program] &&
                  data.currentReserved[p] == copy.reserved[program],
              "a part does not play the program the file chose");
    }
}

void CheckSettings(const SoundData& data, std::span<const uint8_t> image, const ProjectLayout& at,
                   const Snapshot& before) {
    auto from = [&](std::size_t offset, uint8_t previous) {
        return offset < image.size() ? image[offset] : previous;
    };
    for (int p = 0; p < numParts; ++p)
        for (int c = 0; c < partMixWords; ++c)
            Check(data.mixerSettings[p][c] ==
                      from(at.mixer + partMixWords * p + c, before.mixer[p][c]),
                  "a mixer byte is not the file's");
    for (int i = 0; i < globalSlotCount; ++i)
        Check(data.globalSettings[i] == from(at.globals + i, before.globals[i]),
              "a global byte is not the file's");
}

// The sequencer block as its reader leaves it: the file's bytes where it
// reaches, the previous ones where it ends; selections and key settings
// kept in range, switches 0 or 1, a cut pattern code or play mask left as it
// was, the song length at most 255.
std::vector<uint8_t> ExpectedSequence(std::span<const uint8_t> image, std::size_t start,
                                      const std::vector<uint8_t>& before) {
    std::vector<uint8_t> expected = before;
    const std::size_t there = image.size() > start ? image.size() - start : 0;
    for (std::size_t k = 0; k < std::min(there, expected.size()); ++k)
        expected[k] = image[start + k];
    auto reached = [&](std::size_t k) { return k < there; };
    constexpr uint8_t selectionMax[] = {3, 7, 7, measuresPerPattern - 1, 4, 1};
    for (std::size_t p = 0; p < numParts; ++p)
        for (std::size_t f = 0; f < std::size(selectionMax); ++f)
            if (const std::size_t k = p * sequencerPartBytes + f; reached(k))
                expected[k] = std::min(expected[k], selectionMax[f]);
    const std::size_t switches = numParts * sequencerPartBytes;
    for (std::size_t p = 0; p < numParts; ++p)
        for (std::size_t f = 0; f < 3; ++f)
            if (const std::size_t k = switches + 4 * p + f; reached(k))
                expected[k] = expected[k] != 0 ? 1 : 0;
    constexpr std::size_t songEntryBytes = 9, numberBytes = 4;
    const std::size_t song = switches + sequencerSwitchBytes;
    for (std::size_t e = 0; e < songCapacity; ++e)
        for (std::size_t field : {std::size_t{0}, numberBytes}) {
            const std::size_t k = song + songEntryBytes * e + field;
            if (reached(k) && !reached(k + numberBytes - 1))
                std::copy_n(before.begin() + k, numberBytes, expected.begin() + k);
        }
    if (const std::size_t k = song + songEntryBytes * songCapacity; reached(k))
        expected[k] = std::min<uint8_t>(expected[k], songMaxLength);
    return expected;
}

void CheckTail(const ProgramStore& store, const ProjectLoad& load, std::span<const uint8_t> image,
               const ProjectLayout& at, const Snapshot& before) {
    if (image.size() < at.end) {
        Check(!load.sampleRate && store.projectTailBlocks == before.tailBlocks,
              "a cut tail was read");
        return;
    }
    const uint32_t rate = uint32_t{image[at.tail]} << 24 | uint32_t{image[at.tail + 1]} << 16 |
                          uint32_t{image[at.tail + 2]} << 8 | image[at.tail + 3];
    Check(load.sampleRate && *load.sampleRate == static_cast<int>(rate), "the tail's rate");
    Check(std::equal(store.projectTailBlocks.begin(), store.projectTailBlocks.end(),
                     image.begin() + static_cast<std::ptrdiff_t>(at.end - projectTailBlockBytes)),
          "the tail's reserved blocks are not the file's");
}

// What LoadProjectFile leaves when it read the file.
void CheckLoaded(const ProgramStore& store, const ProjectLoad& load, std::span<const uint8_t> image,
                 const Snapshot& before) {
    const int version = image[versionOffset];
    const ProjectLayout at = LayoutOf(version);
    bool badBank = false;
    for (int p = 0; p < numParts; ++p) {
        const std::size_t bankByte = at.partNumbers + 2 * p;
        badBank = badBank || (bankByte < image.size() && image[bankByte] > lastBankFile);
    }
    Check(load.Ok() == (image.size() >= at.end && !badBank),
          "a short file or a missing bank was not reported, or a whole file was");
    CheckBankRead(image, version, before.projectBank, store.projectBank, store.defaultLabels);
    CheckParts(store, image, at, before);
    CheckSettings(*store.data, image, at, before);
    const SequencerData& sequence = store.data->synth->sequencerData;
    Check(SequencerImage(sequence) == ExpectedSequence(image, at.sequencer, before.sequence),
          "the sequencer data is not the file's where it reaches, or changed where it ends");
    Check(sequence.song.current == 0, "the song's current entry after a load");
    CheckTail(store, load, image, at, before);
}

// What the open sequence does after the load, below the window. The engine
// apply is left out when only the written bytes matter.
void OpenAfterLoad(StoreRig& s, bool applyPrograms) {
    SoundData& data = *s.rig->data;
    for (int p = 0; p < numParts; ++p) {
        if (applyPrograms) ApplyProgram(data, p);
        SetPartTempo(*s.rig->synth, p);
    }
    s.editor->ReloadProgram(true);
    s.editor->ReloadSettings();
}

void CheckEngine(const Synth& synth) {
    const Engine& e = synth.engine;
    for (int p = 0; p < numParts; ++p) {
        CheckPartValuesFinite(e, p);
        for (int word : {mixReverbSend, mixChorusSend, mixVolume, mixPan})
            CheckSlot(std::isfinite(e.partMix[p].F(word)), "a non-finite mixer value", word);
        for (int t = 0; t < 4; ++t)
            CheckSlot(std::isfinite(e.mixTargets[p].F(t)), "a non-finite mixer target", t);
        Check(synth.sequencer.parts[p].samplesPerUnit >= 1, "a part's sequencer has no tempo");
    }
    for (int i : {globalSmoothing, globalMasterLevel, globalMasterPanning, globalReverbLevel,
                  globalChorusLevel, globalChorusDelay, globalChorusDepth})
        CheckSlot(std::isfinite(e.globals.F(i)) && std::isfinite(e.globalTargets.F(i)),
                  "a non-finite global value", i);
}

// Written, opened and written again, a project gives the same bytes.
void CheckRoundTrip(StoreRig& s) {
    ProgramStore& store = *s.store;
    const fs::path first = s.folder / "Project" / "first.zdp";
    const fs::path second = s.folder / "Project" / "second.zdp";
    Check(WriteProjectFile(store, first).Ok(), "writing the project failed");
    const std::vector<uint8_t> written = WholeFile(first);
    Check(written.size() == projectFileBytes && written[versionOffset] == currentFormatVersion,
          "a written project has not the layout of version 4");
    const ProjectLoad again = LoadProjectFile(store, first);
    Check(again.loaded && again.Ok(), "a written project does not load cleanly");
    OpenAfterLoad(s, false);
    Check(WriteProjectFile(store, second).Ok(), "writing the project again failed");
    Check(WholeFile(second) == written, "write, open, write changed the project");
}

// The song page lists every entry under its number and selects each; the
// parts then edit patterns inside their ranges.
void CheckSong(SoundData& data) {
    const Song& song = data.synth->sequencerData.song;
    const int lines = SongLineCount(song);
    Check(lines == song.length + 2, "the song list does not show the song's length");
    for (int line = 1; line + 1 < lines; ++line) {
        char number[16];
        std::snprintf(number, sizeof number, " %03d\t", line);
        Check(SongLine(song, line).starts_with(number), "a song line without its number");
        SongSelect(data, line);
        for (const PartSequence& part : data.synth->sequencerData.parts)
            Check(part.group >= 0 && part.group <= 3 && part.bank >= 0 && part.bank <= 7 &&
                      part.number >= 0 && part.number <= 7 && part.measure >= 0 &&
                      part.measure < measuresPerPattern,
                  "a song entry moved a part outside its patterns");
    }
}

}  // namespace

void FuzzProjectFile(std::span<const uint8_t> input) {
    ProjectRig& r = Start();
    StoreRig& s = r.s;
    const std::vector<uint8_t> image = Expanded(r, input);
    const fs::path path = s.folder / "Project" / "fuzz.zdp";
    WriteWholeFile(path, image);

    const auto before = Take(*s.store);
    const ProjectLoad load = LoadProjectFile(*s.store, path);
    CheckTextFields(s.store->projectBank, "the project bank with an unterminated name or label");
    if (!Readable(image)) {
        Check(!load.loaded && !load.problems.empty(), "an unusable project was not reported");
        Check(Same(*Take(*s.store), *before), "an unusable project changed the instrument");
        return;
    }
    Check(load.loaded, "a readable project was not loaded");
    CheckLoaded(*s.store, load, image, *before);
    OpenAfterLoad(s, true);
    CheckEngine(*s.rig->synth);
    CheckRoundTrip(s);
    CheckSong(*s.rig->data);
}

}  // namespace zendari::fuzz
