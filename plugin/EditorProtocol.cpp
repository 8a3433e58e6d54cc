// The editor's line messages, formatted and read with std::to_chars and
// std::from_chars (locale-free).
#include "EditorProtocol.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "EngineDimensions.h"

namespace zendari {

namespace {

// Turns the messages between the plug-in and its editor into text lines and back. The formatting
// functions each build one line ending in a newline; the receiving side feeds raw bytes to
// EditorLineReader::Add, takes lines from Next until it returns false, and gives each to
// ParseEditorLine. Parsing takes words off the front of the line, so a caller gets either a
// complete message or nothing. Only the line reader keeps state between calls: the unfinished
// line, and whether the rest of an overlong one is still to be skipped.
constexpr std::size_t longestLine = 256;
constexpr uint32_t soundIndexCount = 512;  // the sound space's addresses
constexpr std::size_t longestDataLine = std::size_t{16} << 20;

// The limit of the line `pending` starts with.
std::size_t LimitOf(std::string_view pending) {
    // Judged from the first bytes, so the larger limit already holds while a long line is still
    // arriving.
    return pending.starts_with("state ") || pending.starts_with("sequencer ") ? longestDataLine
                                                                               : longestLine;
}

// The next space-separated word of `rest`, taken off its front.
std::string_view Word(std::string_view& rest) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // With no space left, end is npos: substr takes all of the rest and the rest becomes empty. An
    // empty word therefore means that the line has no more words.
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

template <typename T>
bool Number(std::string_view word, T& out) {
    if (word.empty()) return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // from_chars stops at the first character it cannot use, so the end of the word must be
    // reached too: "12x" is refused, not read as 12. An unsigned type takes no minus sign, so "-1"
    // is no id.
    return error == std::errc() && end == word.data() + word.size();
}

}  // namespace

std::string EditorSetLine(uint32_t id, double value) {
    char text[64];
    char* end = text + std::snprintf(text, sizeof text, "set %u ", id);
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // One byte of the buffer is held back for the newline.
    end = std::to_chars(end, text + sizeof text - 1, value).ptr;
    *end++ = '\n';
    return std::string(text, end);
}

std::string EditorSizeLine(int width, int height) {
    return "size " + std::to_string(width) + " " + std::to_string(height) + "\n";
}

std::string EditorWindowLine(uint64_t window) {
    return "window " + std::to_string(window) + "\n";
}

std::string EditorNoteLine(int channel, int key, int velocity) {
    return "note " + std::to_string(channel) + " " + std::to_string(key) + " " +
           std::to_string(velocity) + "\n";
}

std::string EditorStateLine(std::string_view state) {
    std::string line = "state ";
    line.append(state);
    line.push_back('\n');
    return line;
}

std::string EditorSoundLine(int part, int index, int position) {
    return "sound " + std::to_string(part) + " " + std::to_string(index) + " " +
           std::to_string(position) + "\n";
}

std::string EditorPartLine(int part) {
    return "part " + std::to_string(part) + "\n";
}

std::string EditorSequencerLine(std::string_view packed) {
    std::string line = "sequencer ";
    line.append(packed);
    line.push_back('\n');
    return line;
}

std::optional<EditorMessage> ParseEditorLine(std::string_view line) {
    std::string_view rest = line;
    const std::string_view verb = Word(rest);
    EditorMessage m;
    if (verb == "set") {
        m.kind = EditorMessage::Kind::set;
        // from_chars also accepts "inf" and "nan", so a value that parsed must still be checked
        // for being finite.
        if (!Number(Word(rest), m.id) || !Number(Word(rest), m.value) || !std::isfinite(m.value))
            return std::nullopt;
    } else if (verb == "size") {
        m.kind = EditorMessage::Kind::size;
        if (!Number(Word(rest), m.width) || !Number(Word(rest), m.height) || m.width <= 0 ||
            m.height <= 0)
            return std::nullopt;
    } else if (verb == "note") {
        m.kind = EditorMessage::Kind::note;
        if (!Number(Word(rest), m.channel) || !Number(Word(rest), m.key) ||
            !Number(Word(rest), m.velocity) || m.channel < 0 || m.channel > 15 || m.key < 0 ||
            m.key > 127 || m.velocity < 0 || m.velocity > 127)
            return std::nullopt;
    } else if (verb == "window") {
        m.kind = EditorMessage::Kind::window;
        if (!Number(Word(rest), m.window) || m.window == 0) return std::nullopt;
    } else if (verb == "state" || verb == "sequencer") {
        m.kind = verb == "state" ? EditorMessage::Kind::state : EditorMessage::Kind::sequencer;
        m.text = Word(rest);
        if (m.text.empty()) return std::nullopt;
    } else if (verb == "sound") {
        m.kind = EditorMessage::Kind::sound;
        if (!Number(Word(rest), m.part) || !Number(Word(rest), m.id) ||
            !Number(Word(rest), m.position) || m.part < 0 || m.part >= numParts ||
            m.id >= soundIndexCount || m.position < 0 || m.position > 255)
            return std::nullopt;
    } else if (verb == "part") {
        m.kind = EditorMessage::Kind::part;
        if (!Number(Word(rest), m.part) || m.part < 0 || m.part >= numParts) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // A word left over makes the line malformed: "part 3 4" is refused, and so is state text with
    // a space inside.
    if (!Word(rest).empty()) return std::nullopt;
    return m;
}

void EditorLineReader::Add(std::string_view bytes) {
    pending_.append(bytes);
}

bool EditorLineReader::Next(std::string& line) {
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end == std::string::npos) {
            // No newline yet, but already too long: the bytes are thrown away, which keeps the
            // buffer bounded, and the flag remembers that what follows, up to the next newline,
            // belongs to the dropped line.
            if (pending_.size() > LimitOf(pending_)) {
                pending_.clear();
                skipping_ = true;
            }
            return false;
        }
        // Up to this newline lies either the tail of a dropped line or a line that arrived whole.
        // An ordinary line of 256 bytes before its newline passes, one of 257 is erased and the
        // loop goes on to the next.
        const bool skip = skipping_ || end > LimitOf(pending_);
        skipping_ = false;
        if (!skip) line.assign(pending_, 0, end);
        pending_.erase(0, end + 1);
        if (!skip) return true;
    }
}

}  // namespace zendari
