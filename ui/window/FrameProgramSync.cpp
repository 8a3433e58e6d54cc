// Selector synchronisation. The selectors' user choices are taken from the
// posted synchronisation, so that a list still open does not load anything.
#include "FrameProgramSync.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <algorithm>
#include <string>

#include "CControlToolBar.h"
#include "CPartButton.h"
#include "CZendariView.h"
#include "CommandHost.h"
#include "EditRecording.h"
#include "MidiProgramChange.h"
#include "ProgramNames.h"
#include "StoredText.h"
#include "UiEvents.h"
#include "UserMessages.h"

namespace zendari {

namespace {

constexpr int projectBankPrograms = numParts;

bool DroppedDown(const QComboBox& box) {
    return box.view() && box.view()->isVisible();
}

// The program entries of the bank the selector shows: the project bank's
// first twelve, the part's copy of its bank file, or a file not selected yet.
std::vector<std::string> ProgramEntries(const ProgramStore& store, int part, int bank) {
    if (bank == projectBankNumber || bank != store.bankNumber[part])
        return ProgramNameList(store, bank);
    return BankCopyNameList(store, part);
}

void Fill(QComboBox& box, const QStringList& entries, int index) {
    const QSignalBlocker quiet(&box);
    box.clear();
    box.addItems(entries);
    box.setCurrentIndex(index >= 0 && index < box.count() ? index : -1);
}

}  // namespace

CFrameProgramSync::CFrameProgramSync(CommandHost& host, CControlToolBar& toolBar,
                                     CZendariView& view, ProgramStore& store)
    : host_(host), toolBar_(toolBar), view_(view), store_(store) {
    for (QComboBox* box : {&toolBar_.BankSelector(), &toolBar_.ProgramSelector()})
        QObject::connect(box, &QComboBox::activated, &host_.Window(), [this] {
            QCoreApplication::postEvent(&host_.Window(), new ProgramSyncEvent(0, 0));
        });
    host_.ConnectProgramSync([this](int kind, uint32_t request) { Synchronise(kind, request); });
    host_.ConnectPartSwitch([this](int part) { SwitchPart(part); });
}

void CFrameProgramSync::ShowSelectors() {
    const int part = store_.data->editedPart;
    shownBank_ = ShownBank(store_, part);
    shownProgram_ = store_.programNumber[part];
    Fill(toolBar_.BankSelector(), FromStoredTexts(BankNameList(store_)), shownBank_);
    Fill(toolBar_.ProgramSelector(), FromStoredTexts(ProgramEntries(store_, part, shownBank_)),
         shownProgram_);
    toolBar_.FitSelectors();
    ShowPartNames();
}

void CFrameProgramSync::ShowPartNames() {
    for (int part = 0; part < numParts; ++part) {
        const QString name = FromStoredText(ProgramNameOf(store_, part));
        toolBar_.PartButton(part).setToolTip(
            name.isEmpty() ? QStringLiteral("Select part %1").arg(part + 1) : name);
        view_.ShowProgramName(part, name);
    }
}

void CFrameProgramSync::Synchronise(int kind, uint32_t request) {
    if (kind == 1)
        TakeProgramChange(request);
    else
        TakeSelectorChoice();
}

// A choice in either selector: a bank other than the one shown is selected
// with the program at the same place of its list; a program other than the
// one shown is loaded. Nothing while a list is still open.
void CFrameProgramSync::TakeSelectorChoice() {
    const QComboBox& banks = toolBar_.BankSelector();
    const QComboBox& programs = toolBar_.ProgramSelector();
    if (DroppedDown(banks) || DroppedDown(programs)) return;
    const int bank = banks.currentIndex();
    int program = programs.currentIndex();
    if (bank < 0) return;
    if (bank != shownBank_) {
        const int count = bank == projectBankNumber ? projectBankPrograms : programsPerBank;
        program = std::clamp(program, 0, count - 1);
    } else if (program < 0 || program == shownProgram_) {
        return;
    }
    const EditScope edit(&host_.Edits(), QStringLiteral("Program change"));
    const ProgramChange change = SelectBankAndProgram(store_, bank, program);
    if (!change.Ok()) TellStoreProblem(change.error, false);
    ShowSelectors();
    view_.RefreshPartFlags(false);
}

void CFrameProgramSync::TakeProgramChange(uint32_t request) {
    // A program change from outside is playing, not editing: no undo step,
    // and no unsaved change of its own.
    const MidiProgramResult done = CarryOutProgramRequest(store_, request);
    const int part = done.part;
    host_.Edits().ProgramFromOutside();
    // A program change from outside goes on playing: its problem is news,
    // not a box for every message.
    if (!done.change.Ok()) TellStoreProblem(done.change.error, true);
    if (!done.news.empty()) TellStoreProblem(done.news, true);
    if (part == store_.data->editedPart) {
        ShowSelectors();
        view_.RefreshPartFlags(false);
    } else {
        ShowPartNames();
    }
}

void CFrameProgramSync::SwitchPart(int part) {
    const PartSwitch result = SwitchEditedPart(store_, part);
    if (!result.error.empty()) TellStoreProblem(result.error, false);
    ShowSelectors();
}

void CFrameProgramSync::TellStoreProblem(const std::string& error, bool statusOnly) {
    const QString problem = QString::fromStdString(error);
    if (statusOnly)
        host_.Messenger().Tell(
            {QStringLiteral("Program change"), problem, {}, MessageIcon::warning, true});
    else
        host_.Messenger().Tell({QStringLiteral("Bank file error"),
                                QStringLiteral("The program could not be loaded."), problem,
                                MessageIcon::error});
}

}  // namespace zendari
