// The MIDI controller map: for each controller 0..127 the parameter address
// (space, index) it moves, or none. "MIDI Learn" arms a request that the next
// learnable controller takes; mapped controllers move their parameter through
// SetFromOutside. File "Project/ZDMIDI.zdm", 512 bytes: 128 16-bit space codes
// (-1: none), then 128 16-bit indices, least significant byte first.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ControlRegistry.h"
#include "ControllerValueQueue.h"
#include "FileSafety.h"

namespace zendari {

struct Synth;

constexpr int controllerCount = 128;
constexpr std::size_t controllerMapFileBytes = 512;

// A row as stored: space -1 (any negative space) means "not assigned".
struct ControllerAssignment {
    int space = -1;
    int index = -1;
    bool Assigned() const { return space >= 0; }
};

// Rows and the learn request are words shared by the user-interface thread
// (load, arm, forget, lists, save) and the audio thread (learn, lookup): a
// row packs space and index into one relaxed atomic, so a reader never sees
// half of an assignment.
struct ControllerMap {
    ControllerMap();

    std::array<std::atomic<uint32_t>, controllerCount> rows;
    std::atomic<uint32_t> learnRequest{0};  // armed flag | space | index
    ControllerValueQueue values;            // mapped controller moves, audio -> user interface
    // User-interface thread only: the rows as last read from or written to
    // the file, and whether an existing file could not be read (then it is
    // never replaced).
    std::vector<uint8_t> savedImage;
    bool fileUnreadable = false;
};

std::filesystem::path ControllerMapPath(const std::filesystem::path& dataFolder);

// User-interface thread, before the audio runs. Every row becomes "not
// assigned", then the file fills what it covers; a missing file leaves the
// rows empty. Returns what went wrong reading an existing file, or an empty
// text.
std::string LoadControllerMap(ControllerMap& map, const std::filesystem::path& dataFolder);
// User-interface thread (at exit). Writes the file when the rows differ from
// what was read or last written; nothing to write is a success. A failure
// leaves the old file as it was.
SaveResult SaveControllerMapIfChanged(ControllerMap& map, const std::filesystem::path& dataFolder);

// The file layout in memory. Reading empties every row first and then fills
// what the image covers.
void ReadControllerMapImage(ControllerMap& map, std::span<const uint8_t> image);
std::vector<uint8_t> ControllerMapImage(const ControllerMap& map);

// Any thread. The row of controller c (0..127; others are not assigned).
ControllerAssignment AssignmentOf(const ControllerMap& map, int controller);

// User-interface thread. "MIDI Learn" on a control: arms the request with
// the control's address (replacing an earlier request). False, and nothing
// armed, when the control is not registered.
bool ArmLearn(ControllerMap& map, const SoundData& data, const ParameterControl* control);
bool LearnArmed(const ControllerMap& map);
// User-interface thread. "MIDI Forget": every row that points at the
// control becomes "not assigned".
void Forget(ControllerMap& map, const SoundData& data, const ParameterControl* control);
// User-interface thread. The assignment dialog's "Forget": controller c
// (0..127; others change nothing) becomes "not assigned".
void ForgetController(ControllerMap& map, int controller);
// User-interface thread. True when some controller moves the control.
bool HasAssignment(const ControllerMap& map, const SoundData& data,
                   const ParameterControl* control);
// User-interface thread. The 128 lines of the assignment dialog:
// "%03d : <parameter name>" or "%03d : <not assigned>".
std::vector<std::string> AssignmentLines(const ControllerMap& map, const SoundData& data);

// Audio thread. With a request armed, controller c (0..121 except 32) takes
// the request's address and the request is cleared, so one request writes
// one row. Never allocates, locks or blocks.
void LearnController(ControllerMap& map, int controller);
// Audio thread: the controller learn hook. Learns, then queues the value of
// a mapped controller for the part that received it.
void HandleMappedController(ControllerMap& map, int part, int controller, int value);
// User-interface thread, before the audio runs: makes the synthesizer's
// controller learn hook reach this map.
void InstallControllerMap(Synth& synth, ControllerMap& map);

// The value handed to SetFromOutside for controller value 0..127: sliders,
// plain selectors and the step fields get value * max / 127 (truncated), so
// 127 reaches the top of a slider (its maximum) and 0 the bottom; switches,
// the modulation and input selectors and the axis fields take the controller
// value as it is (SetFromOutside scales or thresholds those itself).
int ControllerValueFor(int space, int index, int value);
// User-interface thread (the window's periodic refresh): applies every
// queued controller move through SetFromOutside, in arrival order. Returns
// how many were applied.
int DrainControllerValues(ControllerMap& map, SoundData& data);

}  // namespace zendari
