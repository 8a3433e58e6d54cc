// The project commands and the open sequence.
#include "ProjectSession.h"

#include <chrono>
#include <thread>

#include "ChannelParts.h"
#include "Effects.h"
#include "EngineSetup.h"
#include "SequencerRuntime.h"
#include "StoredInstrument.h"

namespace zendari {

namespace {

// Time for the audio thread to leave the block it is in, and for the last
// block after the load to pass before the memories are cleared.
constexpr auto pauseWait = std::chrono::milliseconds(20);
constexpr auto resumeWait = std::chrono::milliseconds(10);

// The engine's state before the pause, so that an engine already silent or muted stays so after
// Resume.
struct EngineFlags {
    bool silent;
    bool muted;
};

EngineFlags Pause(Engine& e) {
    // Read before the calls below overwrite both flags.
    const EngineFlags before{e.silent.load(std::memory_order_relaxed) != 0,
                             e.outputMute.load(std::memory_order_relaxed) != 0};
    e.voiceLimit.store(0, std::memory_order_relaxed);
    SetOutputMute(e, true);
    SetSilent(e, true);
    std::this_thread::sleep_for(pauseWait);
    return before;
}

void Resume(Engine& e, EngineFlags before) {
    // The effect memories are cleared after the wait and while the engine is still silent; only
    // then do the earlier flags return.
    std::this_thread::sleep_for(resumeWait);
    ClearEffectMemories(e);
    SetSilent(e, before.silent);
    SetOutputMute(e, before.muted);
}

// Runs after a failed load too, and then applies again what the store already holds.
void ApplyLoadedProject(ProgramStore& store, const ProjectLoad& load) {
    SoundData& data = *store.data;
    EditorHooks* editor = store.editor;
    if (editor) editor->RefillSelectors();
    for (int p = 0; p < numParts; ++p) {
        ApplyStoredProgram(data, p);
        SetPartTempo(*data.synth, p);
    }
    // The editor reloads its controls and pages from the loaded data; without one the stored
    // settings are applied directly.
    if (editor) {
        editor->ReloadProgram(true);
        editor->ReloadSettings();
        editor->RefreshSequencer();
    } else {
        ApplyStoredSettings(data);
    }
    // The audio is left as it is when the file had no tail or when no timer period exists for its
    // rate.
    if (editor && load.sampleRate && TimerPeriodForRate(*load.sampleRate) != 0)
        editor->ReopenAudio(*load.sampleRate);
}

// The engine paused around `read` (the load) and the apply.
template <typename Read>
ProjectLoad OpenSequence(ProgramStore& store, Read read) {
    Engine& e = store.data->synth->engine;
    const EngineFlags before = Pause(e);
    // Off for every load, so a setting left by the template does not carry over. Only the path
    // overload below can turn it on again, inside `read` and so still during the pause.
    SetPartsFollowChannels(*store.data->synth, false);
    const ProjectLoad load = read();
    ApplyLoadedProject(store, load);
    Resume(e, before);
    return load;
}

// Chosen over the template for a path argument, since a non-template function wins an equal match.
// The inner call passes a lambda and so reaches the template.
ProjectLoad OpenSequence(ProgramStore& store, const std::filesystem::path& path) {
    return OpenSequence(store, [&] {
        // The template plays General MIDI songs: channels without a part
        // take free ones.
        SetPartsFollowChannels(*store.data->synth, path.filename() == templateFileName);
        return LoadProjectFile(store, path);
    });
}

}  // namespace

std::filesystem::path TemplateProjectPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "Project" / templateFileName;
}

ProjectLoad OpenProject(ProgramStore& store, ProjectSession& session,
                        const std::filesystem::path& path) {
    const ProjectLoad load = OpenSequence(store, path);
    session.path = path;
    session.hasFileName = true;
    return load;
}

ProjectLoad NewProject(ProgramStore& store, ProjectSession& session) {
    const std::filesystem::path path = TemplateProjectPath(store.baseFolder);
    const ProjectLoad load = OpenSequence(store, path);
    session.path = path;
    // Makes SaveProject refuse until a name is given, so saving a new project does not overwrite
    // the template.
    session.hasFileName = false;
    return load;
}

ProjectLoad OpenProjectImage(ProgramStore& store, std::span<const uint8_t> image,
                             const std::string& name) {
    return OpenSequence(store, [&] { return LoadProjectImage(store, image, name); });
}

SaveResult SaveProject(ProgramStore& store, ProjectSession& session) {
    if (NeedsFileName(session)) return {"the project has no file name yet"};
    return WriteProjectFile(store, session.path);
}

SaveResult SaveProjectAs(ProgramStore& store, ProjectSession& session,
                         const std::filesystem::path& path) {
    SaveResult result = WriteProjectFile(store, path);
    // After a failed write the session keeps its old path, and Save still goes to the earlier
    // file.
    if (result.Ok()) {
        session.path = path;
        session.hasFileName = true;
    }
    return result;
}

}  // namespace zendari
