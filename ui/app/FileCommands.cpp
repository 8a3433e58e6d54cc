// Connecting the window to the files.
#include "FileCommands.h"

#include "AppServices.h"
#include "CControllerAssignmentDialog.h"
#include "CMainFrame.h"
#include "CMorphPage.h"
#include "CZendariView.h"
#include "EffectPresetCommands.h"
#include "InstrumentFiles.h"
#include "MainMenu.h"
#include "PatternCommands.h"

namespace zendari {

CFileCommands::CFileCommands(CMainFrame& frame, SoundData& data, InstrumentFiles& files,
                             AppServices* services)
    : frame_(frame),
      data_(data),
      files_(files),
      services_(services),
      hooks_(frame.View(), data),
      selectors_(frame, *files.store),
      projects_(frame, *files.store, selectors_),
      learn_(files.controllerMap, data) {
    ProgramStore& store = *files_.store;
    store.editor = &hooks_;
    hooks_.SetRefillSelectors([this] { selectors_.ShowSelectors(); });
    hooks_.SetReopenAudio([this](int rate) { ReopenAudio(rate); });
    frame_.View().AttachProgramStore(store);
    // The pages are built and at their defaults.
    CaptureDefaults(store);

    frame_.View().MorphPage().MenuActions().SetLearnActions(&learn_);
    frame_.View().SetControllerMap(&files_.controllerMap);
    frame_.ConnectCommand(command::controllerAssignment, [this] { AssignmentDialog()->exec(); });
    ConnectPatternCommands(frame_, data_);
    ConnectEffectPresets(frame_, data_, files_.effectBank, files_.dataFolder);
    selectors_.ShowSelectors();
}

CFileCommands::~CFileCommands() {
    files_.store->editor = nullptr;
}

void CFileCommands::OpenFirstProject(const QString& path) {
    if (path.isEmpty() || !projects_.Open(path)) projects_.New();
}

std::unique_ptr<CControllerAssignmentDialog> CFileCommands::AssignmentDialog() const {
    return std::make_unique<CControllerAssignmentDialog>(files_.controllerMap, data_, &frame_);
}

// The output path follows the project's rate. A JACK server keeps its own:
// that is said once, not at every project opened.
void CFileCommands::ReopenAudio(int sampleRate) {
    if (!services_) {
        SetSynthSampleRate(*data_.synth, sampleRate);
        return;
    }
    ChangeSampleRate(*services_->audio, sampleRate);
    for (const UserMessage& m : TakeDeviceMessages(*services_)) frame_.Messenger().TellOnce(m);
    frame_.UpdateCommandStates();
}

}  // namespace zendari
