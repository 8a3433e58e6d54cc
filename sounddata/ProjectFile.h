// The project file (".zdp"): the whole instrument in 1,968,017 bytes. A
// 1024-byte header (format version at byte 32), the project bank, each
// part's bank and program number, the part mixer and global bytes, the
// sequencer data and song, and a tail with the sample rate and three carried
// blocks. Numbers are most significant byte first. User-interface thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FileSafety.h"
#include "ProgramStore.h"
#include "SequencerStorage.h"

namespace zendari {

constexpr std::size_t projectPartNumbersBytes = numParts * 2;
constexpr std::size_t projectMixerBytes = numParts * partMixWords;
constexpr std::size_t projectTailBytes = 2048;
constexpr std::size_t projectFileBytes = bankFileBytes + projectPartNumbersBytes +
                                         projectMixerBytes + globalSlotCount +
                                         sequencerStorageBytes + projectTailBytes;
static_assert(projectFileBytes == 1968017);

// The size of a complete project file of `version` (2..4): versions 2 and 3
// hold no labels or reserved blocks in the project bank.
std::size_t ProjectFileSize(int version);

// What reading a project did. `loaded` is false when nothing at all was
// taken from the file (it cannot be read, or is no project this program
// reads); `problems` names the file and each problem (a short file, a bank
// that cannot be read). `sampleRate` is the tail's, when the file has one.
struct ProjectLoad {
    bool loaded = false;
    std::vector<std::string> problems;
    std::optional<int> sampleRate;
    bool Ok() const { return problems.empty(); }
};

// Reads the project into the store, the sound data and the sequencer data:
// the project bank, every part's bank and program (bank files are selected
// as the bank selector does), the mixer and global bytes, the patterns and
// song, the tail. A short file is read as far as it goes and what it does
// not reach keeps its value. A file that cannot be read, or whose version
// byte is not 2, 3 or 4, changes nothing. Nothing is applied to the engine
// and the editor is not reloaded (OpenProject does both).
ProjectLoad LoadProjectFile(ProgramStore& store, const std::filesystem::path& path);
// The same from the bytes of a project (a file read, or a state a plug-in
// host keeps); `name` stands for them in the problems.
ProjectLoad LoadProjectImage(ProgramStore& store, std::span<const uint8_t> image,
                             const std::string& name);

// Stores the editor, moves every part onto the project bank (entry p holds
// part p's current program, or zeros for a part without one; each part's
// bank copy becomes the project bank) and writes the file safely: a failed
// write is reported and leaves any old file as it was.
SaveResult WriteProjectFile(ProgramStore& store, const std::filesystem::path& path);
// The same into memory: the bytes WriteProjectFile would write.
std::vector<uint8_t> StoreProjectImage(ProgramStore& store);

// The image WriteProjectFile writes, from the store as it is.
std::vector<uint8_t> ProjectImage(const ProgramStore& store);

}  // namespace zendari
