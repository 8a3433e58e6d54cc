// The window meets the files: the program store takes the view's pages as
// its editor (the defaults captured from them), the edit history with the
// "&Edit" menu's undo and redo, the toolbar's selectors and the part
// switching follow the store, the project and program commands,
// the pattern commands, the effect presets, MIDI learn and forget in the
// controls' menus, "Controller assignment..." and the controller moves
// drained by the live-display pass. Made once the main window exists; the
// window, the files and the services outlive it. User-interface thread.
#pragma once

#include <memory>

#include "EditHistory.h"
#include "FrameProgramSync.h"
#include "ParameterMenuBridge.h"
#include "ProjectCommands.h"
#include "ViewEditorHooks.h"

namespace zendari {

class CControllerAssignmentDialog;
class CMainFrame;
struct AppServices;
struct Instrument;
struct SoundData;

class CFileCommands {
public:
    // `services`: the output path that reopens at a project's rate; null
    // without one (the engine alone changes rate).
    CFileCommands(CMainFrame& frame, Instrument& instrument, AppServices* services);
    ~CFileCommands();
    CFileCommands(const CFileCommands&) = delete;
    CFileCommands& operator=(const CFileCommands&) = delete;

    // Start-up: the project named on the command line, else the template.
    void OpenFirstProject(const QString& path);

    CProjectCommands& Projects() { return projects_; }
    CEditHistory& History() { return history_; }
    CFrameProgramSync& Selectors() { return selectors_; }
    std::unique_ptr<CControllerAssignmentDialog> AssignmentDialog() const;

private:
    void ReopenAudio(int sampleRate);

    CMainFrame& frame_;
    Instrument& instrument_;
    SoundData& data_;
    AppServices* services_;
    CViewEditorHooks hooks_;
    CEditHistory history_;
    CFrameProgramSync selectors_;
    CProjectCommands projects_;
    CParameterMenuBridge learn_;
};

}  // namespace zendari
