// Start-up and exit of the instrument's files.
#include "InstrumentFiles.h"

#include <system_error>

#include "DataFolder.h"
#include "SoundData.h"

namespace zendari {

namespace {

// Brings up the instrument's files in a fixed order and gathers what went wrong as messages
// instead of stopping. The data folder is settled first because the effect bank, the controller
// map and the program store are all looked up in it. At exit the controller map goes back to that
// same folder.
UserMessage FolderMessage(const std::string& problem) {
    return {
        QStringLiteral("Data folder"), QString::fromStdString(problem), {}, MessageIcon::warning};
}

// The data folder and what finding it met. Without any folder the files are
// looked up in the current folder.
std::filesystem::path ChooseDataFolder(const std::filesystem::path& named,
                                       const std::filesystem::path& programFolder,
                                       std::vector<UserMessage>& told) {
    DataFolderPlaces places = ProcessDataFolderPlaces(named, programFolder);
    DataFolderResult found = FindDataFolder(places);
    for (const std::string& problem : found.problems) told.push_back(FolderMessage(problem));
    // A second search is made only if the first found nothing and a folder had been named. With
    // the name cleared the other places get their turn, and the problems of both searches are kept
    // in order.
    if (found.folder.empty() && !places.named.empty()) {
        places.named.clear();
        found = FindDataFolder(places);
        for (const std::string& problem : found.problems) told.push_back(FolderMessage(problem));
    }
    // Absolute, so the file dialogs and messages name it the same wherever
    // the current folder is.
    std::error_code ignored;
    // The error_code form does not throw, so a failure here cannot end the start-up.
    return std::filesystem::absolute(found.folder.empty() ? places.currentFolder : found.folder,
                                     ignored);
}

}  // namespace

std::vector<UserMessage> OpenInstrumentFiles(InstrumentFiles& files, SoundData& data,
                                             const std::filesystem::path& named,
                                             const std::filesystem::path& programFolder) {
    std::vector<UserMessage> told;
    files.dataFolder = ChooseDataFolder(named, programFolder, told);

    // An empty string means success. On an error the message is added and the remaining steps
    // still run.
    if (const std::string error = LoadEffectBank(files.effectBank, files.dataFolder);
        !error.empty())
        told.push_back({QStringLiteral("Effect bank error"),
                        QStringLiteral("The effect bank could not be read; its presets are empty."),
                        QString::fromStdString(error), MessageIcon::warning});
    // `data` holds a pointer into `files`, so `files` must stay in place and outlive its use.
    data.effectBank = &files.effectBank;

    if (const std::string error = LoadControllerMap(files.controllerMap, files.dataFolder);
        !error.empty())
        told.push_back(
            {QStringLiteral("Controller map error"),
             QStringLiteral("The MIDI controller map could not be read; no controller is "
                            "assigned."),
             QString::fromStdString(error), MessageIcon::warning});
    // Installed whether or not the load succeeded, so the synthesizer gets its map in both cases.
    InstallControllerMap(*data.synth, files.controllerMap);

    // Comes last, with the folder known and the effect bank already attached to `data`.
    InitProgramStore(*files.store, data, files.dataFolder);
    return told;
}

// Must get the same `files` that were opened, since both the map and its folder come from there.
// Only the error text is passed on; whether anything was written is not told.
QString CloseInstrumentFiles(InstrumentFiles& files) {
    return QString::fromStdString(
        SaveControllerMapIfChanged(files.controllerMap, files.dataFolder).error);
}

}  // namespace zendari
