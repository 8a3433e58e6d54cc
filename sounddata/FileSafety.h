// Whole-file reading and writing for the instrument's data files. A save
// goes to a temporary file in the target's folder (".NAME.XXXXXX"), is
// flushed to the disk and only then renamed over the old file, so a crash, a
// full disk or a failed write leaves the previous file as it was; the next
// save of the file removes a temporary such a crash left. A read takes at
// most the bytes a layout can use, so an oversized or endless file cannot
// exhaust memory, and only regular files are read.
// User-interface thread (or any thread that owns the path).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zendari {

// The outcome of a save: empty when the file is complete on disk, otherwise
// a sentence naming the file and the problem.
struct SaveResult {
    std::string error;
    bool Ok() const { return error.empty(); }
};

// A link at `path` is kept: the file it leads to is saved (and a link that
// leads nowhere is refused).
SaveResult SaveFileSafely(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The name of the file whose save made the temporary file `name`
// (".NAME.XXXXXX", six letters or digits), or nothing for any other name.
std::optional<std::string> SavedFileOfTemporary(const std::string& name);

// Removes from `folder` the temporary files of saves that were interrupted
// (no running save holds them) of the files `savedFile` names; only regular
// files of the pattern are touched. Returns how many it removed.
int RemoveStaleSaves(const std::filesystem::path& folder,
                     const std::function<bool(const std::string&)>& savedFile);

// A file of the data folder (the effect bank, the controller map): its
// subfolder (Bank, Project) is made when the data folder lacks it, and a file
// that could not be read when it was loaded is never replaced.
SaveResult SaveDataFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        bool unreadableWhenLoaded);

// True when nothing at all is at `path` (not even a broken link), so a file
// may be made there; a path that cannot be looked at counts as taken.
bool FileMissing(const std::filesystem::path& path);

// The first `maxBytes` bytes of the file (fewer when it is shorter), or
// nothing when it cannot be opened or is no regular file (after following
// links: a folder, a named pipe, a device); `error` then names the file and
// why. Never waits.
std::optional<std::vector<uint8_t>> ReadFileImage(const std::filesystem::path& path,
                                                  std::size_t maxBytes,
                                                  std::string* error = nullptr);

}  // namespace zendari
