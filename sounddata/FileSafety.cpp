// Safe replacement of data files: write a sibling temporary file, fsync it,
// rename it over the target, then fsync the folder so the rename itself is on
// the disk. The temporary file is locked (flock) from its creation until it
// is renamed, so that a temporary nobody holds is known to be left over from
// a save that was interrupted, and can be removed. POSIX calls, as every data
// file of the instrument lives on a local file system.
#include "FileSafety.h"

#include "FileMessages.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zendari {

namespace {

std::string Problem(const std::filesystem::path& path, const char* what, int error) {
    std::string text = "cannot ";
    text += what;
    text += " \"";
    text += path.string();
    text += "\": ";
    text += std::strerror(error);
    return text;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Why a path that is there is no data file: what it is instead.
const char* NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

// Reads up to `maxBytes`; false (with errno) on a read error.
bool ReadUpTo(int fd, std::vector<uint8_t>& image, std::size_t maxBytes) {
    std::size_t done = 0;
    image.resize(maxBytes);
    while (done < maxBytes) {
        const ssize_t n = ::read(fd, image.data() + done, maxBytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    image.resize(done);
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr std::size_t uniqueChars = 6;  // the XXXXXX of mkstemp

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary file at `path` when no save holds it. Only a regular
// file of the pattern is touched: a link, a pipe or a folder of that name is
// left alone, as is a file whose name changed hands in between.
bool RemoveIfUnheld(const std::filesystem::path& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    const bool removed = ::fstat(fd, &opened) == 0 && SameFile(opened, named) &&
                         ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named) &&
                         ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

// A new temporary file beside `path`, locked for the save; -1 (with errno)
// when none can be made. A temporary that a clean-up removed between its
// creation and its lock is made again.
int CreateLockedTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    const std::filesystem::path folder = path.parent_path();
    const std::string pattern = (folder.empty() ? std::filesystem::path(".") : folder) /
                                Join(".", path.filename().string(), ".XXXXXX");
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return -1;
        temporary = name.data();
        // Where the file system has no locks, the save goes on unlocked, and
        // no clean-up can lock it either.
        if (::flock(fd, LOCK_EX) != 0) return fd;
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::lstat(name.data(), &named) == 0 &&
            SameFile(opened, named))
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// The file a save writes: the path itself, or the file that a link at the
// path leads to, so that the link stays and the file is updated where it
// lies. A link that leads nowhere is refused.
std::optional<std::filesystem::path> SaveTarget(const std::filesystem::path& path,
                                                std::string& error) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return path;
    std::error_code failed;
    std::filesystem::path target = std::filesystem::canonical(path, failed);
    if (!failed) return target;
    const std::filesystem::path to = std::filesystem::read_symlink(path, failed);
    error = Join("cannot write ", QuotedPath(path), ": it is a link to ", QuotedPath(to),
                 ", which does not exist");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SavedFileOfTemporary(const std::string& name) {
    if (name.size() < 3 + uniqueChars || name.front() != '.' ||
        name[name.size() - uniqueChars - 1] != '.')
        return std::nullopt;
    for (std::size_t i = name.size() - uniqueChars; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return std::nullopt;
    return name.substr(1, name.size() - uniqueChars - 2);
}

int RemoveStaleSaves(const std::filesystem::path& folder,
                     const std::function<bool(const std::string&)>& savedFile) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
    int removed = 0;
    for (; !error && it != end; it.increment(error)) {
        const std::optional<std::string> saved =
            SavedFileOfTemporary(it->path().filename().string());
        if (saved && savedFile(*saved) && RemoveIfUnheld(it->path())) ++removed;
    }
    return removed;
}

SaveResult SaveFileSafely(const std::filesystem::path& given, std::span<const uint8_t> bytes) {
    std::string refused;
    const std::optional<std::filesystem::path> target = SaveTarget(given, refused);
    if (!target) return {refused};
    const std::filesystem::path& path = *target;
    const std::filesystem::path folder = path.parent_path();
    const std::string fileName = path.filename().string();
    RemoveStaleSaves(folder, [&](const std::string& saved) { return saved == fileName; });
    std::filesystem::path temporary;
    const int fd = CreateLockedTemporary(path, temporary);
    if (fd < 0) return {Problem(given, "write", errno)};

    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    // Renamed while still open and locked, so that no clean-up takes it first.
    int error = 0;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    ::close(fd);
    if (error != 0) return {Problem(given, "write", error)};
    SyncFolder(folder);
    return {};
}

SaveResult SaveDataFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        bool unreadableWhenLoaded) {
    if (unreadableWhenLoaded)
        return {Join("not replacing \"", path.string(), "\": it could not be read")};
    std::error_code ignored;
    std::filesystem::create_directory(path.parent_path(), ignored);
    return SaveFileSafely(path, bytes);
}

bool FileMissing(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() ==
           std::filesystem::file_type::not_found;
}

// Only a regular file (after following links) is opened: a named pipe would
// wait for a writer for ever, a device may never end or act on being opened,
// and a folder has no bytes. The path is looked at first, so that nothing
// else is opened at all, and the opened file again, in case the path changed
// in between; opening without waiting keeps even that case from hanging.
std::optional<std::vector<uint8_t>> ReadFileImage(const std::filesystem::path& path,
                                                  std::size_t maxBytes, std::string* error) {
    const auto refuse = [&](std::string why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    struct stat entry {};
    if (::stat(path.c_str(), &entry) != 0) return refuse(Problem(path, "open", errno));
    if (!S_ISREG(entry.st_mode))
        return refuse(Join("cannot open ", QuotedPath(path), ": ", NotAFile(entry.st_mode)));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(Problem(path, "open", errno));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return refuse(Join("cannot open ", QuotedPath(path), ": ", NotAFile(opened.st_mode)));
    }
    std::vector<uint8_t> image;
    const bool read = ReadUpTo(fd, image, maxBytes);
    const int readError = errno;
    ::close(fd);
    if (!read) return refuse(Problem(path, "read", readError));
    return image;
}

}  // namespace zendari
