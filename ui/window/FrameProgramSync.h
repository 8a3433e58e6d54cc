// The toolbar's bank and program selectors in step with the program store,
// both ways: a choice in a selector posts the program synchronisation to
// the main window, which selects the bank and program for the part being
// edited (applying and reloading the program when it changed); a MIDI
// program change posted by the monitor loads the program into its part and
// moves the selectors only when that part is being edited; switching the
// part being edited goes through the store, and the selectors show the new
// part's bank and program. The part buttons' tooltips and the part mixer
// name each part's program. User-interface thread.
#pragma once

#include <cstdint>
#include <string>

namespace zendari {

class CControlToolBar;
class CZendariView;
class CommandHost;
struct ProgramStore;

class CFrameProgramSync {
public:
    // Connects the selectors of `toolBar`, the main window's program
    // synchronisation and its part switching; everything given outlives
    // this object.
    CFrameProgramSync(CommandHost& host, CControlToolBar& toolBar, CZendariView& view,
                      ProgramStore& store);
    CFrameProgramSync(const CFrameProgramSync&) = delete;
    CFrameProgramSync& operator=(const CFrameProgramSync&) = delete;

    // Refills both selectors for the part being edited and sets them to its
    // bank (bank 1 while it has none) and program; renews the tooltips.
    void ShowSelectors();
    // The part buttons' tooltips and the part mixer: each part's program name.
    void ShowPartNames();

    // Program synchronisation: 0 after a selector choice, 1 with a MIDI
    // program change (part << 16 | bank << 8 | program).
    void Synchronise(int kind, uint32_t request);
    // Makes `part` the part being edited.
    void SwitchPart(int part);

private:
    void TakeSelectorChoice();
    void TakeProgramChange(uint32_t request);
    void TellStoreProblem(const std::string& error, bool statusOnly);

    CommandHost& host_;
    CControlToolBar& toolBar_;
    CZendariView& view_;
    ProgramStore& store_;
    int shownBank_ = -1;  // what the selectors were last set to
    int shownProgram_ = -1;
};

}  // namespace zendari
