// Controller map: packed rows, the file layout, learning and forgetting, the
// dialog lines, and the path of mapped controller values from the audio
// thread's learn hook through the queue to SetFromOutside.
#include "ControllerMap.h"

#include <algorithm>
#include <cstdio>

#include "ByteStream.h"
#include "ParameterCatalogue.h"
#include "PartEvents.h"
#include "SoundData.h"
#include "Synth.h"

namespace zendari {

namespace {

// Ties MIDI controller numbers to parameter addresses, one atomic 32-bit word per controller, so
// the interface and audio threads share the table without a lock. Arming stores a control's
// address in the request word; the next learnable controller to arrive copies it into its own row.
// A mapped value is then queued unscaled with its address, and the draining call scales it and
// moves the bound control. Loading and saving compare whole file images to tell whether anything
// changed. Relaxed order is enough for the rows because each word is complete in itself.
constexpr auto relaxed = std::memory_order_relaxed;
constexpr uint32_t unassignedRow = 0xFFFFFFFFu;  // space -1, index -1
// Bit 31 marks a pending request, so an armed address is never 0, even for space 0 and index 0.
constexpr uint32_t armedFlag = 1u << 31;
constexpr uint32_t requestSpaceMask = 0x7FFFu;
constexpr int controllerValueMax = 127;
constexpr const char* notAssignedText = "<not assigned>";

// Each half goes through 16 bits first, so an index of -1 cannot spill its sign into the space
// half. Space 3, index 7 packs to 0x00030007.
uint32_t PackRow(int space, int index) {
    return static_cast<uint32_t>(static_cast<uint16_t>(space)) << 16 | static_cast<uint16_t>(index);
}

// The signed 16-bit casts turn 0xFFFF back into -1.
ControllerAssignment UnpackRow(uint32_t row) {
    return {static_cast<int16_t>(row >> 16), static_cast<int16_t>(row & 0xFFFFu)};
}

// Bank select and the channel mode messages keep their MIDI meaning: they are neither learned nor
// passed on, even if a loaded row assigns them.
bool Learnable(int controller) {
    return controller >= 0 && controller < ccFirstChannelMode && controller != ccBankSelect;
}

void ClearRows(ControllerMap& map) {
    for (auto& row : map.rows) row.store(unassignedRow, relaxed);
}

// An unbound control gives no row at all, so callers cannot match it against the unassigned rows.
std::optional<uint32_t> RowOfControl(const SoundData& data, const ParameterControl* control) {
    const std::optional<ParameterAddress> address = FindControl(data, control);
    if (!address) return std::nullopt;
    return PackRow(address->space, address->index);
}

}  // namespace

ControllerMap::ControllerMap() {
    ClearRows(*this);
    // The empty map counts as saved, so a map nobody touched writes no file.
    savedImage = ControllerMapImage(*this);
}

std::filesystem::path ControllerMapPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "Project" / "ZDMIDI.zdm";
}

// The file holds all spaces first, then all indices. Both columns start as 0xFFFF, so whatever a
// short image does not reach reads as -1.
void ReadControllerMapImage(ControllerMap& map, std::span<const uint8_t> image) {
    std::array<uint16_t, controllerCount> spaces, indices;
    spaces.fill(0xFFFFu);
    indices.fill(0xFFFFu);
    ByteReader in(image);
    for (uint16_t& space : spaces) in.U16Le(space);
    for (uint16_t& index : indices) in.U16Le(index);
    for (int c = 0; c < controllerCount; ++c)
        map.rows[c].store(PackRow(spaces[c], indices[c]), relaxed);
}

std::vector<uint8_t> ControllerMapImage(const ControllerMap& map) {
    std::vector<uint8_t> image;
    image.reserve(controllerMapFileBytes);
    ByteWriter out(image);
    for (const auto& row : map.rows) out.U16Le(static_cast<uint16_t>(row.load(relaxed) >> 16));
    for (const auto& row : map.rows) out.U16Le(static_cast<uint16_t>(row.load(relaxed)));
    return image;
}

// A missing file is no error and leaves an empty map. A file that exists but cannot be read also
// leaves it empty, but sets the flag that saving hands on and returns the error text.
std::string LoadControllerMap(ControllerMap& map, const std::filesystem::path& dataFolder) {
    ClearRows(map);
    map.learnRequest.store(0, relaxed);
    map.fileUnreadable = false;
    const std::filesystem::path path = ControllerMapPath(dataFolder);
    std::string error;
    if (!FileMissing(path)) {
        if (const auto image = ReadFileImage(path, controllerMapFileBytes, &error))
            ReadControllerMapImage(map, *image);
        else
            map.fileUnreadable = true;
    }
    // Taken from the rows rather than from the file's bytes, so the later comparison sees only
    // changes made after loading.
    map.savedImage = ControllerMapImage(map);
    return error;
}

SaveResult SaveControllerMapIfChanged(ControllerMap& map, const std::filesystem::path& dataFolder) {
    std::vector<uint8_t> image = ControllerMapImage(map);
    if (image == map.savedImage) return {};
    SaveResult result = SaveDataFile(ControllerMapPath(dataFolder), image, map.fileUnreadable);
    // Updated on success only, so a failed save is tried again at the next call.
    if (result.Ok()) map.savedImage = std::move(image);
    return result;
}

ControllerAssignment AssignmentOf(const ControllerMap& map, int controller) {
    if (controller < 0 || controller >= controllerCount) return {};
    return UnpackRow(map.rows[controller].load(relaxed));
}

bool ArmLearn(ControllerMap& map, const SoundData& data, const ParameterControl* control) {
    const std::optional<ParameterAddress> address = FindControl(data, control);
    if (!address) return false;
    // The space is cut to 15 bits to keep bit 31 free for the flag: space 3, index 7 becomes
    // 0x80030007. Arming again replaces a pending request.
    map.learnRequest.store(armedFlag | PackRow(address->space & requestSpaceMask, address->index),
                           relaxed);
    return true;
}

bool LearnArmed(const ControllerMap& map) {
    return (map.learnRequest.load(relaxed) & armedFlag) != 0;
}

void Forget(ControllerMap& map, const SoundData& data, const ParameterControl* control) {
    const std::optional<uint32_t> wanted = RowOfControl(data, control);
    if (!wanted) return;
    // A row the audio thread re-learns meanwhile keeps its new assignment.
    for (auto& row : map.rows) {
        // Set anew for each row, because a failed exchange overwrites it with the value found. The
        // loop goes on after a match, since several controllers may share one control.
        uint32_t expected = *wanted;
        row.compare_exchange_strong(expected, unassignedRow, relaxed);
    }
}

void ForgetController(ControllerMap& map, int controller) {
    if (controller >= 0 && controller < controllerCount)
        map.rows[controller].store(unassignedRow, relaxed);
}

bool HasAssignment(const ControllerMap& map, const SoundData& data,
                   const ParameterControl* control) {
    const std::optional<uint32_t> wanted = RowOfControl(data, control);
    return wanted && std::any_of(map.rows.begin(), map.rows.end(),
                                 [&](const auto& row) { return row.load(relaxed) == *wanted; });
}

std::vector<std::string> AssignmentLines(const ControllerMap& map, const SoundData& data) {
    std::vector<std::string> lines;
    lines.reserve(controllerCount);
    for (int c = 0; c < controllerCount; ++c) {
        const ControllerAssignment row = AssignmentOf(map, c);
        std::string name = row.Assigned() ? LabelOf(data, row.space, row.index) : std::string();
        if (name.empty()) name = notAssignedText;  // also an address no parameter has
        char number[16];
        std::snprintf(number, sizeof number, "%03d", c);
        lines.push_back(std::string(number) + " : " + name);
    }
    return lines;
}

void LearnController(ControllerMap& map, int controller) {
    if (!Learnable(controller)) return;
    uint32_t request = map.learnRequest.load(relaxed);
    if ((request & armedFlag) == 0) return;
    // Removing the flag leaves exactly the packed row, 0x80030007 becoming 0x00030007.
    map.rows[controller].store(request & ~armedFlag, relaxed);
    // Cleared only after the row is written; a request armed again meanwhile
    // stays armed for the next controller.
    map.learnRequest.compare_exchange_strong(request, 0, relaxed);
}

void HandleMappedController(ControllerMap& map, int part, int controller, int value) {
    if (!Learnable(controller)) return;
    // Learning comes before the lookup, so the controller move that completes it already acts on
    // the new assignment.
    LearnController(map, controller);
    const ControllerAssignment row = AssignmentOf(map, controller);
    if (!row.Assigned()) return;
    PushControllerValue(map.values, {static_cast<int16_t>(part), static_cast<int16_t>(row.space),
                                     static_cast<int16_t>(row.index), static_cast<int16_t>(value)});
}

// The hook keeps a bare pointer to the map, which must outlive its use by the synth.
void InstallControllerMap(Synth& synth, ControllerMap& map) {
    synth.control.controllerLearn = {
        [](void* context, int part, int, int controller, int value) {
            HandleMappedController(*static_cast<ControllerMap*>(context), part, controller, value);
        },
        &map};
}

int ControllerValueFor(int space, int index, int value) {
    const int v = std::clamp(value, 0, controllerValueMax);
    switch (KindOf(space, index)) {
        case ControlKind::slider:
        case ControlKind::selector:
        case ControlKind::arpKey:
        case ControlKind::noteTime:
            // Whole-number division truncates, and only 127 reaches the maximum: with a maximum of
            // 20, value 64 gives 1280 / 127 = 10. The other kinds pass 0 to 127 through, as
            // SetFromOutside does their conversion.
            return v * MaxPosition(space, index) / controllerValueMax;
        default:
            return v;
    }
}

// Returns how many values were taken from the queue, including those for addresses with no bound
// control.
int DrainControllerValues(ControllerMap& map, SoundData& data) {
    int applied = 0;
    ControllerValue move;
    // At most one queue's worth, so a controller that never rests cannot
    // hold the user-interface thread here.
    while (applied < static_cast<int>(ControllerValueQueue::capacity) &&
           PopControllerValue(map.values, move)) {
        SetFromOutside(data, move.part, move.space, move.index,
                       ControllerValueFor(move.space, move.index, move.value));
        ++applied;
    }
    return applied;
}

}  // namespace zendari
