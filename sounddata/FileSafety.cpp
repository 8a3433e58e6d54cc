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
#include <cstdio>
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

std::optional<std::vector<uint8_t>> ReadFileImage(const std::filesystem::path& path,
                                                  std::size_t maxBytes, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = Problem(path, "open", errno);
        return std::nullopt;
    }
    std::vector<uint8_t> image(maxBytes);
    const std::size_t n = std::fread(image.data(), 1, maxBytes, file);
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        if (error) *error = Problem(path, "read", readError);
        return std::nullopt;
    }
    image.resize(n);
    return image;
}

}  // namespace zendari
