// Writing and reading the sequencer block of a project file.
#include "SequencerStorage.h"

#include <algorithm>

namespace zendari {

namespace {

// Writes the sequencer data as a plain run of bytes and reads it back in the same order. The image
// holds no tags or field names, so a field's place is its only identity, and SavePart and
// LoadPart, like the two public functions, must change together. Each reader stores a value only
// if its read succeeded.
uint8_t Low(int32_t value) { return static_cast<uint8_t>(value & 0xFF); }

// A stored byte into a field, limited to 0..max where the field selects memory.
void ReadClamped(ByteReader& in, int32_t& field, int32_t max) {
    uint8_t b;
    // The byte is unsigned, so only the upper limit needs a test: 200 with a maximum of 7 becomes
    // 7.
    if (in.Byte(b)) SharedStore(field, std::min<int32_t>(b, max));
}

void ReadRaw(ByteReader& in, int32_t& field) {
    uint8_t b;
    if (in.Byte(b)) SharedStore(field, b);
}

void ReadSwitch(ByteReader& in, int32_t& field) {
    uint8_t b;
    if (in.Byte(b)) SharedStore(field, b ? 1 : 0);
}

void SavePart(const PartSequence& part, ByteWriter& out) {
    for (int32_t v : {part.group, part.bank, part.number, part.measure, part.keyFunction,
                      part.keyMode})
        out.Byte(Low(v));
    // Fields of a step are written in array order, so renumbering StepField would change the file
    // format.
    for (const PatternRow& row : part.rows) {
        out.Byte(Low(row.noteLength));
        out.Byte(Low(row.controlLength));
        for (const SequencerStep& step : row.steps)
            for (int32_t v : step) out.Byte(Low(v));
    }
}

void LoadPart(PartSequence& part, ByteReader& in) {
    // Four groups of 8 banks of 8 numbers give 256 patterns, and with four rows each they cover
    // the 1024 rows exactly.
    ReadClamped(in, part.group, 3);
    ReadClamped(in, part.bank, 7);
    ReadClamped(in, part.number, 7);
    ReadClamped(in, part.measure, measuresPerPattern - 1);
    ReadClamped(in, part.keyFunction, 4);
    ReadClamped(in, part.keyMode, 1);
    for (PatternRow& row : part.rows) {
        // Lengths are taken as stored, up to 255; the shift and random edits limit the note length
        // when they use it.
        ReadRaw(in, row.noteLength);
        ReadRaw(in, row.controlLength);
        for (SequencerStep& step : row.steps)
            for (int32_t& v : step) ReadRaw(in, v);
    }
}

}  // namespace

void SaveSequencerData(const SequencerData& data, ByteWriter& out) {
    for (const PartSequence& part : data.parts) SavePart(part, out);
    // The switches follow the rows of all parts, not each part's own rows, so loading needs a
    // second loop too.
    for (const PartSequence& part : data.parts)
        for (int32_t v : {part.restartWithPart1, part.tempoLink, part.sequencerOn, part.tempoPosition})
            out.Byte(Low(v));
    for (const SongEntry& e : data.song.entries) {
        out.U32Be(static_cast<uint32_t>(e.patternCode));
        out.U32Be(static_cast<uint32_t>(e.playMask));
        out.Byte(Low(e.repeats));
    }
    out.Byte(Low(data.song.length));
}

void LoadSequencerData(SequencerData& data, ByteReader& in) {
    for (PartSequence& part : data.parts) LoadPart(part, in);
    for (PartSequence& part : data.parts) {
        ReadSwitch(in, part.restartWithPart1);
        ReadSwitch(in, part.tempoLink);
        ReadSwitch(in, part.sequencerOn);
        ReadRaw(in, part.tempoPosition);
    }
    for (SongEntry& e : data.song.entries) {
        uint32_t code, mask;
        if (in.U32Be(code)) SharedStore(e.patternCode, static_cast<int32_t>(code));
        if (in.U32Be(mask)) SharedStore(e.playMask, static_cast<int32_t>(mask));
        ReadRaw(in, e.repeats);
    }
    ReadClamped(in, data.song.length, songMaxLength);
    // The current entry is not in the file, so it is reset even when the image ends early.
    SharedStore(data.song.current, 0);
}

}  // namespace zendari
