// Finding, creating and seeding the data folder.
#include "DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "BankFile.h"
#include "ControllerMap.h"
#include "EffectBank.h"
#include "FileMessages.h"
#include "FileSafety.h"

namespace zendari {

namespace {

namespace fs = std::filesystem;

// Factory files are banks, projects and maps of at most a few megabytes.
constexpr std::uintmax_t largestFactoryFile = 64u << 20;

// The error_code overload turns a failed lookup into false instead of an exception, so callers
// treat "cannot tell" like "no folder". Links are followed: a link to a folder counts.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Either folder is enough and its contents are not looked at, so an empty Project folder already
// makes this a data folder.
bool HoldsData(const fs::path& folder) {
    return IsFolder(folder / "Bank") || IsFolder(folder / "Project");
}

// $XDG_DATA_HOME/zendari, or ~/.local/share/zendari when that is unset or not
// an absolute path (relative ones are to be ignored).
fs::path UserFolder(const DataFolderPlaces& places) {
    if (!places.xdgDataHome.empty() && fs::path(places.xdgDataHome).is_absolute())
        return fs::path(places.xdgDataHome) / "zendari";
    // The empty path tells ChooseDataFolder that there is no per-user place, which it reports as a
    // problem.
    if (places.home.empty()) return {};
    return fs::path(places.home) / ".local" / "share" / "zendari";
}

// Returns an empty text on success. The size is taken first because ReadFileImage allocates its
// whole limit before reading; the cap keeps an oversized file from claiming that memory.
std::string CopyFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(from, error);
    if (error) return Join("cannot read ", QuotedPath(from), ": ", error.message());
    if (size > largestFactoryFile) return Join("cannot copy ", QuotedPath(from), ": too large");
    std::string problem;
    const auto image = ReadFileImage(from, static_cast<std::size_t>(size), &problem);
    if (!image) return problem;
    // Makes all missing levels of the target's folder. The error is not looked at here: without
    // the folder, SaveFileSafely cannot create its temporary file and reports that.
    fs::create_directories(to.parent_path(), error);
    return SaveFileSafely(to, *image).error;
}

// The data files that live in Bank/: the bank files and the effect bank.
bool IsBankFolderFile(const fs::path& folder, const std::string& name) {
    if (name == EffectBankPath(folder).filename()) return true;
    for (int bank = firstBankFile; bank <= lastBankFile; ++bank)
        if (name == BankFilePath(folder, bank).filename()) return true;
    return false;
}

// The data files that live in Project/: projects and the controller map.
bool IsProjectFolderFile(const fs::path& folder, const std::string& name) {
    const fs::path file(name);
    // The extension is compared exactly, so "Song.ZDP" does not match. A bare ".zdp" does not
    // either: std::filesystem takes it as a stem without an extension.
    return name == ControllerMapPath(folder).filename() ||
           (file.extension() == ".zdp" && !file.stem().empty());
}

}  // namespace

// The filters get the name of the file being saved, not of the temporary: ".Song.zdp.Ab12Cd" is
// tested as "Song.zdp".
void RemoveStaleDataSaves(const fs::path& folder) {
    RemoveStaleSaves(folder / "Bank",
                     [&](const std::string& name) { return IsBankFolderFile(folder, name); });
    RemoveStaleSaves(folder / "Project",
                     [&](const std::string& name) { return IsProjectFolderFile(folder, name); });
}

std::vector<std::string> SeedDataFolder(const fs::path& factory, const fs::path& user) {
    std::vector<std::string> problems;
    std::error_code error;
    fs::recursive_directory_iterator it(factory, error), end;
    if (error) {
        problems.push_back(
            Join("cannot read the factory data ", QuotedPath(factory), ": ", error.message()));
        return problems;
    }
    for (; it != end; it.increment(error)) {
        if (error) {
            problems.push_back(
                Join("cannot read the factory data ", QuotedPath(factory), ": ", error.message()));
            break;
        }
        // Folders are skipped because CopyFile makes those it needs; an empty factory folder is
        // therefore not recreated.
        if (!it->is_regular_file(error)) continue;
        // The path relative to the factory folder is kept: <factory>/Bank/ZDBank001.zdb goes to
        // <user>/Bank/ZDBank001.zdb.
        const fs::path target = user / it->path().lexically_relative(factory);
        // A link that leads nowhere also counts as present. As seeding runs at each start that
        // uses the per-user folder, a factory file the user deleted comes back.
        if (!FileMissing(target)) continue;  // never over a file of the user
        // A failed copy is noted and the walk goes on, so one bad file does not keep the others
        // from being seeded.
        if (std::string problem = CopyFile(it->path(), target); !problem.empty())
            problems.push_back(std::move(problem));
    }
    return problems;
}

namespace {

// The folder of the search (the per-user one created and seeded).
DataFolderResult ChooseDataFolder(const DataFolderPlaces& places) {
    DataFolderResult result;
    // A named folder is final: when it does not exist the search stops with a problem instead of
    // opening other data, and it is neither created nor seeded.
    if (!places.named.empty()) {
        if (IsFolder(places.named))
            result.folder = places.named;
        else
            result.problems.push_back(
                Join("the data folder ", QuotedPath(places.named), " does not exist"));
        return result;
    }
    if (HoldsData(places.currentFolder)) {
        result.folder = places.currentFolder;
        return result;
    }
    const fs::path user = UserFolder(places);
    if (user.empty()) {
        result.problems.push_back("no per-user data folder: neither XDG_DATA_HOME nor HOME is set");
        return result;
    }
    std::error_code error;
    fs::create_directories(user, error);
    // The folder itself decides, not the error code; the code only supplies the text of the
    // message.
    if (!IsFolder(user)) {
        result.problems.push_back(
            Join("cannot create the data folder ", QuotedPath(user), ": ", error.message()));
        return result;
    }
    // Set before seeding, so a factory file that could not be copied still leaves a usable folder:
    // the result then has both a folder and problems, and Ok() is false.
    result.folder = user;
    if (!places.factoryFolder.empty() && IsFolder(places.factoryFolder))
        result.problems = SeedDataFolder(places.factoryFolder, user);
    return result;
}

}  // namespace

DataFolderResult FindDataFolder(const DataFolderPlaces& places) {
    DataFolderResult result = ChooseDataFolder(places);
    // An empty folder must not get here: "Bank" and "Project" would then be relative paths and the
    // clean-up would run in the current folder.
    if (!result.folder.empty()) RemoveStaleDataSaves(result.folder);
    return result;
}

fs::path FactoryDataFolder(const fs::path& programFolder) {
    const fs::path installed = (programFolder / ".." / "share" / "zendari").lexically_normal();
    if (IsFolder(installed)) return installed;
    return fs::path(ZENDARI_BUILD_DATA_DIR);
}

DataFolderPlaces ProcessDataFolderPlaces(const fs::path& named, const fs::path& programFolder) {
    DataFolderPlaces places;
    places.named = named;
    std::error_code error;
    places.currentFolder = fs::current_path(error);
    // getenv gives null for an unset variable, which must not be assigned to a string. Unset and
    // empty both end as an empty text.
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) places.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME")) places.home = home;
    places.factoryFolder = FactoryDataFolder(programFolder);
    return places;
}

}  // namespace zendari
