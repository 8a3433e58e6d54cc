// The window's editor hooks.
#include "ViewEditorHooks.h"

#include "CParameterPage.h"
#include "CZendariView.h"
#include "ParameterControlBase.h"
#include "SequencerApply.h"
#include "SoundData.h"

namespace zendari {

namespace {

// These numbers index the view's pages in RefreshSequencer, so they have to follow the view's tab
// order.
constexpr int sequencerTab = 7;
constexpr int songTab = 8;

}  // namespace

CViewEditorHooks::CViewEditorHooks(CZendariView& view, SoundData& data)
    : view_(view), data_(data) {}

void CViewEditorHooks::StoreProgram(int part) {
    if (part < 0 || part >= numParts) return;
    // The controls store into whichever part data_.editedPart names, so the index is swapped for
    // the call and put back afterwards. An out-of-range part returns before the index is touched.
    const int edited = data_.editedPart;
    data_.editedPart = part;
    view_.StoreControls();
    data_.editedPart = edited;
}

void CViewEditorHooks::ReloadProgram(bool suppressed) {
    // Both flags are set before the reload and cleared unconditionally after it, so a suppression
    // already active on entry also ends here. The part flags are refreshed once writes are allowed
    // again.
    SetEngineWritesSuppressed(data_, suppressed);
    SetSequencerReadOnly(data_, suppressed);
    view_.ReloadControls();
    SetSequencerReadOnly(data_, false);
    SetEngineWritesSuppressed(data_, false);
    view_.RefreshPartFlags(false);
}

template <typename F>
void CViewEditorHooks::ForSettingsControls(F&& work) const {
    for (int tab = 0; tab < tabCount; ++tab) {
        const CParameterPage& page = view_.Page(tab);
        for (const ControlRow& row : page.Table().controls) {
            // Rows of other spaces belong to a part's program and not to the settings; a table row
            // without a control on the page is passed over.
            if (row.space != spaceMixer && row.space != spaceGlobal) continue;
            if (CParameterControl* control = page.Control(row.id)) work(*control);
        }
    }
}

void CViewEditorHooks::StoreSettings() {
    ForSettingsControls([](const CParameterControl& control) { control.StoreToRecords(); });
}

void CViewEditorHooks::ReloadSettings() {
    ForSettingsControls([](CParameterControl& control) { control.LoadFromRecords(); });
}

void CViewEditorHooks::RefillSelectors() {
    if (refill_) refill_();
}

void CViewEditorHooks::RefreshSequencer() {
    for (int tab : {sequencerTab, songTab})
        if (CPageExtension* pages = view_.Page(tab).Extension()) pages->Reload();
}

void CViewEditorHooks::ReopenAudio(int sampleRate) {
    if (reopen_) reopen_(sampleRate);
}

}  // namespace zendari
