// Start-up and exit of the instrument's files.
#include "InstrumentFiles.h"

#include <system_error>

#include "Instrument.h"

namespace zendari {

namespace {

void AddFolderProblems(const DataFolderResult& found, std::vector<FileProblem>& told) {
    for (const std::string& problem : found.problems)
        told.push_back({FileProblemKind::dataFolder, problem});
}

// The data folder and what finding it met. Without any folder the files are
// looked up in the current folder.
std::filesystem::path ChooseDataFolder(DataFolderPlaces places, std::vector<FileProblem>& told) {
    DataFolderResult found = FindDataFolder(places);
    AddFolderProblems(found, told);
    if (found.folder.empty() && !places.named.empty()) {
        places.named.clear();
        found = FindDataFolder(places);
        AddFolderProblems(found, told);
    }
    // Absolute, so the file dialogs and messages name it the same wherever
    // the current folder is.
    std::error_code ignored;
    return std::filesystem::absolute(found.folder.empty() ? places.currentFolder : found.folder,
                                     ignored);
}

}  // namespace

std::filesystem::path RunningProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

std::vector<FileProblem> OpenInstrumentFiles(Instrument& in, const DataFolderPlaces& places) {
    std::vector<FileProblem> told;
    in.files = std::make_unique<InstrumentFiles>();
    InstrumentFiles& files = *in.files;
    files.dataFolder = ChooseDataFolder(places, told);

    if (std::string error = LoadEffectBank(files.effectBank, files.dataFolder); !error.empty())
        told.push_back({FileProblemKind::effectBank, std::move(error)});
    in.data->effectBank = &files.effectBank;

    if (std::string error = LoadControllerMap(files.controllerMap, files.dataFolder);
        !error.empty())
        told.push_back({FileProblemKind::controllerMap, std::move(error)});
    InstallControllerMap(*in.synth, files.controllerMap);
    return told;
}

std::string CloseInstrumentFiles(Instrument& in) {
    if (!in.files) return {};
    return SaveControllerMapIfChanged(in.files->controllerMap, in.files->dataFolder).error;
}

}  // namespace zendari
