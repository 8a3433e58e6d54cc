// Connecting the window to the files.
#include "FileCommands.h"

#include "AppServices.h"
#include "CControllerAssignmentDialog.h"
#include "CMainFrame.h"
#include "CMorphPage.h"
#include "CZendariView.h"
#include "EditCommands.h"
#include "EffectPresetCommands.h"
#include "Instrument.h"
#include "KeyboardCommands.h"
#include "MainMenu.h"
#include "PatternCommands.h"

namespace zendari {

// Wires the window, the program store and the audio output together through the members built
// here, then fills the selectors. Members are built in the order the class declares them, and
// projects_ takes references to selectors_ and history_, so it has to stay after both. Many
// callbacks capture `this` or point at members, so the object must stay alive as long as the
// window can call them.
CFileCommands::CFileCommands(CMainFrame& frame, Instrument& instrument, AppServices* services)
    : frame_(frame),
      instrument_(instrument),
      data_(*instrument.data),
      services_(services),
      hooks_(frame.View(), data_),
      history_(frame.Edits(), frame.View(), *instrument.programs),
      selectors_(frame, frame.ToolBar(), frame.View(), *instrument.programs),
      projects_(frame, frame.View(), *instrument.programs, selectors_, history_),
      learn_(instrument.files->controllerMap, data_) {
    InstrumentFiles& files = *instrument_.files;
    // Both callbacks are in place before AttachEditor hands the hooks over.
    hooks_.SetRefillSelectors([this] { selectors_.ShowSelectors(); });
    hooks_.SetReopenAudio([this](int rate) { ReopenAudio(rate); });
    frame_.View().AttachProgramStore(*instrument_.programs);
    // The pages are built and at their defaults.
    AttachEditor(instrument_, &hooks_);

    frame_.View().MorphPage().MenuActions().SetLearnActions(&learn_);
    frame_.View().SetControllerMap(&files.controllerMap);
    // The temporary owner lives until exec() returns, so the dialog is built afresh for each
    // command and deleted once closed.
    frame_.ConnectCommand(command::controllerAssignment, [this] { AssignmentDialog()->exec(); });
    ConnectPatternCommands(frame_, data_);
    history_.SetPartSwitch([this](int part) { frame_.SelectPart(part); });
    ConnectEditCommands(frame_, history_);
    ConnectKeyboardCommands(frame_, frame_.View().KeyboardStrip(),
                            services_ ? &services_->audio->midi : nullptr);
    ConnectEffectPresets(frame_, frame_.View(), data_, files.effectBank, files.dataFolder);
    selectors_.ShowSelectors();
}

CFileCommands::~CFileCommands() {
    // The hooks handed to AttachEditor are a member and end with this object, while the store
    // lives on; the store must not keep a pointer to them.
    instrument_.programs->editor = nullptr;
}

void CFileCommands::OpenFirstProject(const QString& path) {
    // A new project is made in two cases: no path was given, or Open reported failure.
    if (path.isEmpty() || !projects_.Open(path)) projects_.New();
}

std::unique_ptr<CControllerAssignmentDialog> CFileCommands::AssignmentDialog() const {
    return std::make_unique<CControllerAssignmentDialog>(instrument_.files->controllerMap, data_,
                                                         &frame_);
}

// The output path follows the project's rate. A JACK server keeps its own:
// that is said once, not at every project opened.
void CFileCommands::ReopenAudio(int sampleRate) {
    // With no output path to reopen, only the synthesizer's rate changes, and there are no device
    // messages to pass on.
    if (!services_) {
        SetSynthSampleRate(*data_.synth, sampleRate);
        return;
    }
    ChangeSampleRate(*services_->audio, sampleRate);
    for (const UserMessage& m : TakeDeviceMessages(*services_)) frame_.Messenger().TellOnce(m);
    // Runs after the rate change, so the commands' states are worked out from the reopened output.
    frame_.UpdateCommandStates();
}

}  // namespace zendari
