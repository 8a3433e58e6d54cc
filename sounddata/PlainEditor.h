// The editor hooks carried out through the controls bound in the registry,
// as the command-line tools and the tests have them (the plain controls): the
// sound controls show the part being edited, the mixer controls that part's
// channel, the global controls the global settings. User-interface thread.
#pragma once

#include "EditorHooks.h"
#include "SoundData.h"

namespace zendari {

// Every bound sound control's position into `part`'s current program (the
// axis label fields excepted: their positions are the 8D page's).
void StoreBoundControls(SoundData& data, int part);
// Every bound sound control loads the edited part's current program and
// re-applies it with text; with `suppressed` only the texts are produced. The
// mixer and sequencer controls move to the edited part's values.
void ReloadBoundControls(SoundData& data, bool suppressed);

class PlainEditor final : public EditorHooks {
public:
    explicit PlainEditor(SoundData& data) : data_(data) {}

    void StoreProgram(int part) override { StoreBoundControls(data_, part); }
    void ReloadProgram(bool suppressed) override { ReloadBoundControls(data_, suppressed); }
    void StoreSettings() override;
    void ReloadSettings() override;

private:
    SoundData& data_;
};

}  // namespace zendari
