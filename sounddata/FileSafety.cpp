// Safe replacement of data files: write a sibling temporary file, fsync it,
// rename it over the target, then fsync the folder so the rename itself is on
// the disk. POSIX calls, as every data file of the instrument lives on a local
// file system.
#include "FileSafety.h"

#include "FileMessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

SaveResult SaveFileSafely(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    const std::filesystem::path folder = path.parent_path();
    std::string pattern = (folder.empty() ? std::filesystem::path(".") : folder) /
                          Join(".", path.filename().string(), ".XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {Problem(path, "write", errno)};
    const std::filesystem::path temporary(name.data());

    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    int error = 0;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return {Problem(path, "write", error)};
    }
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
