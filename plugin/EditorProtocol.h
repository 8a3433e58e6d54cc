// The lines the plug-in and its editor process send each other over their
// socket, one message a line, numbers in the C locale:
//   "set ID VALUE"  either way: host parameter ID has the host value VALUE
//                   (from the editor: the user moved it; to the editor: the
//                   host, a controller or a program change did);
//   "size W H"      either way: the editor's size in pixels (from the editor:
//                   the size it wants; to it: the size the host gave it);
//   "window XID"    editor to plug-in: its X11 window, once it is embedded;
//   "note C K V"    editor to plug-in: the on-screen keyboard played key K
//                   on channel C (0..15) at velocity V (0: released);
//   "state TEXT"    plug-in to editor: the instance's whole state as the
//                   host saves it (PluginState.h), base64 without spaces;
//                   sent when the editor opens and after the host restored
//                   a state or chose a preset or a MIDI program change
//                   loaded a program into any part;
//   "sound P I POS" editor to plug-in: sound parameter I of part P (1..11:
//                   part 1's have host parameters) is at position POS;
//   "part P"        editor to plug-in: part P (0..11) is being edited;
//   "sequencer TEXT" editor to plug-in: the patterns, sequencer settings and
//                   song changed; TEXT is their stored bytes packed
//                   (PluginState.h: PackBytes).
// Unknown or malformed lines are ignored by both sides, so either may be
// newer than the other. Any thread (plain functions, no state of their own).
// A line is at most 256 bytes, one whose words carry a state or sequencer
// data at most 16 MiB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zendari {

struct EditorMessage {
    enum class Kind { set, size, window, note, state, sound, part, sequencer };
    Kind kind = Kind::set;
    uint32_t id = 0;     // set; sound: the parameter's index
    double value = 0.0;  // set
    int width = 0;       // size
    int height = 0;
    uint64_t window = 0;  // window
    int channel = 0;      // note
    int key = 0;
    int velocity = 0;
    std::string text;  // state, sequencer
    int part = 0;      // sound, part
    int position = 0;  // sound
};

std::string EditorSetLine(uint32_t id, double value);
std::string EditorSizeLine(int width, int height);
std::string EditorWindowLine(uint64_t window);
std::string EditorNoteLine(int channel, int key, int velocity);
std::string EditorStateLine(std::string_view state);
std::string EditorSoundLine(int part, int index, int position);
std::string EditorPartLine(int part);
std::string EditorSequencerLine(std::string_view packed);
// One line without its newline; nothing when it is not a message.
std::optional<EditorMessage> ParseEditorLine(std::string_view line);

// Bytes as they arrive, cut into lines. A line longer than its limit is no
// message: it is dropped up to its newline.
class EditorLineReader {
public:
    void Add(std::string_view bytes);
    // The next whole line (without its newline); false when none is left.
    bool Next(std::string& line);

private:
    std::string pending_;
    bool skipping_ = false;
};

}  // namespace zendari
