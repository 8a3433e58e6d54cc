// What the program store and the project operations ask of the editor: store
// its controls into a part's records, reload them, and the window's work
// between the steps of opening a project. The window implements it with its
// pages; the command-line tools with the plain controls (PlainEditor.h).
// User-interface thread.
#pragma once

namespace zendari {

class EditorHooks {
public:
    virtual ~EditorHooks() = default;

    // Every sound control writes its position into `part`'s current program.
    // The 8D axis positions, assignments and labels are the store's to write
    // (StoreEditor), whatever the editor.
    virtual void StoreProgram(int part) = 0;
    // Every control loads from the current program of the part being edited.
    // `suppressed`: the engine already holds that program, so only texts are
    // produced; otherwise each loaded value is applied. The store has loaded
    // the part's 8D axes by then.
    virtual void ReloadProgram(bool suppressed) = 0;
    // The master, effect and part-mixer pages write their controls into the
    // global and mixer bytes.
    virtual void StoreSettings() = 0;
    // Those pages load their controls from the bytes, which applies them.
    virtual void ReloadSettings() = 0;

    // Opening a project: the bank and program selectors show the bank and
    // program of the part being edited.
    virtual void RefillSelectors() {}
    // Opening a project: the sequencer and song pages redraw.
    virtual void RefreshSequencer() {}
    // Opening a project: the audio output restarts at the project's rate.
    virtual void ReopenAudio(int sampleRate) { static_cast<void>(sampleRate); }
};

}  // namespace zendari
