// The editor hooks of the program store and the project commands, carried
// out by the window: the view's pages store into and reload from the
// records, the selectors are refilled, the sequencer and song pages redraw
// and the output restarts at a project's rate (the last two through the
// window's work, set once the frame and its services exist).
// User-interface thread.
#pragma once

#include <functional>

#include "EditorHooks.h"

namespace zendari {

class CZendariView;
struct SoundData;

class CViewEditorHooks final : public EditorHooks {
public:
    CViewEditorHooks(CZendariView& view, SoundData& data);

    void SetRefillSelectors(std::function<void()> refill) { refill_ = std::move(refill); }
    void SetReopenAudio(std::function<void(int)> reopen) { reopen_ = std::move(reopen); }

    // The pages' controls store into `part`'s current program (they edit the
    // part being edited; another part is edited for the moment of the
    // store); the store adds the 8D state.
    void StoreProgram(int part) override;
    // The pages' controls reload from the edited part's program, with the
    // engine writes and the sequencer writes suppressed while `suppressed`;
    // the 8D page shows the axes the store has loaded.
    void ReloadProgram(bool suppressed) override;
    // The mixer and global controls of every page into, or from, the bytes.
    void StoreSettings() override;
    void ReloadSettings() override;
    void RefillSelectors() override;
    void RefreshSequencer() override;
    void ReopenAudio(int sampleRate) override;

private:
    // Calls `work` with every mixer and global control of the pages.
    template <typename F>
    void ForSettingsControls(F&& work) const;

    CZendariView& view_;
    SoundData& data_;
    std::function<void()> refill_;
    std::function<void(int)> reopen_;
};

}  // namespace zendari
