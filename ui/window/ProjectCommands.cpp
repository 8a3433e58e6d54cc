// Project commands. Paths are the file system's own bytes (QFile's
// encoding); the titles show the file name without folder and extension.
#include "ProjectCommands.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>

#include "CProjectInfoDialog.h"
#include "CSaveProgramDialog.h"
#include "CZendariView.h"
#include "CommandHost.h"
#include "EditHistory.h"
#include "FrameProgramSync.h"
#include "MainMenu.h"
#include "ProgramNames.h"
#include "ProjectInfo.h"
#include "SaveChangesQuestion.h"
#include "StoredText.h"
#include "UserMessages.h"

namespace zendari {

namespace {

std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString TextOf(const std::filesystem::path& path) {
    // The reverse of PathOf: both go through QFile's encoding, so a path shown as text and turned
    // back names the same file.
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString Lines(const std::vector<std::string>& problems) {
    QStringList lines;
    for (const std::string& problem : problems) lines.push_back(QString::fromStdString(problem));
    // Without problems the result is an empty text; two problems give two lines with no newline at
    // the end.
    return lines.join(QLatin1Char('\n'));
}

// The wait cursor for the length of a load or save.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // does it on every way out of the block, and copying is deleted because a copy would restore
    // once too often.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CProjectCommands::CProjectCommands(CommandHost& host, CZendariView& view, ProgramStore& store,
                                   CFrameProgramSync& selectors, CEditHistory& history)
    : host_(host), view_(view), store_(store), selectors_(selectors), history_(history) {
    // The handlers capture this object's address and call its members later, so it has to stay in
    // place while the host can still run them.
    host_.ConnectCommand(command::newProject, [this] { New(); });
    host_.ConnectCommand(command::openProject, [this] {
        const QString path = ChooseProjectFile(false);
        // A cancelled dialog gives an empty path and ends the command here. The question about
        // unsaved changes comes later, inside Open, so it appears only once a file has been
        // chosen.
        if (!path.isEmpty()) Open(path);
    });
    host_.ConnectCommand(command::saveProject, [this] { Save(); });
    host_.ConnectCommand(command::saveProjectAs, [this] { SaveAs(); });
    host_.ConnectCommand(command::projectInfo, [this] { EditInfo(); });
    host_.ConnectCommand(command::saveProgramAs, [this] { SaveProgramAs(); });
    host_.ConnectRecentProject([this](const QString& path) { Open(path); });
    host_.ConnectCloseGuard([this] { return MaySetAsideChanges(); });
    // The "*" in the title depends on the history, so the title is set again when the history
    // reports a change.
    history_.AddChangeListener([this] { ShowTitle(); });
}

bool CProjectCommands::HasUnsavedChanges() const {
    return history_.IsModified();
}

bool CProjectCommands::MaySetAsideChanges() {
    // With the host keeping the changes, this returns true before the history is consulted, and no
    // question appears.
    if (changesKeptByHost_ || !HasUnsavedChanges()) return true;
    const ProjectSession& session = view_.Session();
    const QString name = session.hasFileName ? QFileInfo(TextOf(session.path)).fileName()
                                             : QStringLiteral("New project");
    switch (AskToSaveChanges(&host_.Window(), name)) {
        case SaveChangesAnswer::save:
            // The answer is Save's own result: a cancelled "Save As" dialog or a failed write
            // returns false, and the caller leaves the project as it is.
            return Save();
        case SaveChangesAnswer::discard:
            return true;
        case SaveChangesAnswer::cancel:
            break;
    }
    return false;
}

bool CProjectCommands::New() {
    if (!MaySetAsideChanges()) return false;
    ProjectLoad load;
    {
        // The inner block ends the wait cursor before any message box opens; otherwise the box
        // would be shown under it.
        const WaitCursor wait;
        load = view_.LoadNewProject();
    }
    // Runs after a failed load too, before the message is told.
    selectors_.ShowSelectors();
    if (!load.loaded)
        host_.Messenger().Tell(
            {QStringLiteral("Project error"),
             QStringLiteral("The template project \"%1\" could not be read; the instrument "
                            "keeps its sound.")
                 .arg(TextOf(TemplateProjectPath(store_.baseFolder))),
             Lines(load.problems), MessageIcon::warning});
    else
        TellLoad(load, TextOf(TemplateProjectPath(store_.baseFolder)));
    // Clearing only after a load keeps the undo steps of a project that stayed. It comes before
    // ShowTitle, which reads the modified state from the history.
    if (load.loaded) history_.Clear();
    ShowTitle();
    // The listener is optional, and calling an empty std::function would throw.
    if (load.loaded && loaded_) loaded_();
    return load.loaded;
}

bool CProjectCommands::Open(const QString& path) {
    if (!MaySetAsideChanges()) return false;
    // The absolute form keeps the recent entry valid if the working directory changes later.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    ProjectLoad load;
    {
        const WaitCursor wait;
        load = view_.LoadProject(PathOf(absolute));
    }
    selectors_.ShowSelectors();
    if (!load.loaded) {
        host_.Messenger().Tell({QStringLiteral("Project error"),
                                QStringLiteral("The project \"%1\" could not be opened; the "
                                               "previous project stays.")
                                    .arg(absolute),
                                Lines(load.problems), MessageIcon::error});
        // Leaving here skips the history, the recent list and the listener, so a failed open adds
        // no recent entry and keeps the undo steps.
        return false;
    }
    TellLoad(load, absolute);
    history_.Clear();
    host_.AddRecentProject(absolute);
    ShowTitle();
    if (loaded_) loaded_();
    return true;
}

void CProjectCommands::SetProjectLoadedListener(std::function<void()> listener) {
    loaded_ = std::move(listener);
}

// Works like Open without the question, the recent entry and the call of loaded_: the listener
// hears only of projects loaded by New or Open, not of an image handed in here.
bool CProjectCommands::OpenImage(std::span<const uint8_t> image, const QString& name) {
    ProjectLoad load;
    {
        const WaitCursor wait;
        load = view_.LoadProjectImage(image, name.toStdString());
    }
    selectors_.ShowSelectors();
    if (!load.loaded) {
        host_.Messenger().Tell({QStringLiteral("Project error"),
                                QStringLiteral("%1 could not be loaded; the previous project stays.")
                                    .arg(name),
                                Lines(load.problems), MessageIcon::error});
        return false;
    }
    TellLoad(load, name);
    history_.Clear();
    ShowTitle();
    return true;
}

// A project read in part: what it did not hold keeps its previous value.
void CProjectCommands::TellLoad(const ProjectLoad& load, const QString& path) {
    // `loaded` and Ok() differ: a project can be loaded and still have problems. That case gets a
    // warning here, but the callers carry on as after a full success and return true.
    if (load.Ok()) return;
    host_.Messenger().Tell(
        {QStringLiteral("Project error"),
         QStringLiteral("Not all of the project \"%1\" could be read.").arg(path),
         Lines(load.problems), MessageIcon::warning});
}

bool CProjectCommands::Save() {
    ProjectSession& session = view_.Session();
    // Without a usable file name the whole job passes to SaveAs, including its messages and its
    // result.
    if (NeedsFileName(session)) return SaveAs();
    SaveResult saved;
    {
        const WaitCursor wait;
        saved = SaveProject(store_, session);
    }
    // MarkSaved has to precede AfterWrite, whose ShowTitle would otherwise still put "*" in front.
    // A failed write skips it, so the project stays modified.
    if (saved.Ok()) history_.MarkSaved();
    AfterWrite(saved.error, TextOf(session.path));
    return saved.Ok();
}

bool CProjectCommands::SaveAs() {
    const QString path = ChooseProjectFile(true);
    // Cancelling counts as not saved, which also makes MaySetAsideChanges refuse when it came here
    // through Save.
    if (path.isEmpty()) return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    SaveResult saved;
    {
        const WaitCursor wait;
        saved = SaveProjectAs(store_, view_.Session(), PathOf(absolute));
    }
    if (saved.Ok()) {
        history_.MarkSaved();
        // Only a file that was really written enters the recent list.
        host_.AddRecentProject(absolute);
    }
    AfterWrite(saved.error, absolute);
    return saved.Ok();
}

// Writing moved every part onto the project bank, whether the file could be
// written or not.
void CProjectCommands::AfterWrite(const std::string& error, const QString& path) {
    selectors_.ShowSelectors();
    ShowTitle();
    // An empty error text means success; the selectors and title are already up to date by then.
    if (error.empty()) return;
    host_.Messenger().Tell({QStringLiteral("Project error"),
                            QStringLiteral("The project could not be saved as \"%1\".").arg(path),
                            QString::fromStdString(error), MessageIcon::error});
}

QString CProjectCommands::ChooseProjectFile(bool forSaving) {
    QFileDialog dialog(&host_.Window(), forSaving ? QStringLiteral("Save project as")
                                                  : QStringLiteral("Open project"));
    dialog.setObjectName(forSaving ? QStringLiteral("saveProjectDialog")
                                   : QStringLiteral("openProjectDialog"));
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept a name that does not exist yet, while opening insists on an existing
    // file.
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Project files (*.zdp)"));
    // A name typed without an extension gets this one: "song" becomes "song.zdp".
    dialog.setDefaultSuffix(QStringLiteral("zdp"));
    dialog.setDirectory(TextOf(store_.baseFolder / "Project"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

std::unique_ptr<CProjectInfoDialog> CProjectCommands::InfoDialog() const {
    // The dialog has a parent window as well as the returned owner. Deleting it through the owner
    // detaches it from the window, so the owner has to let go before the window is destroyed.
    return std::make_unique<CProjectInfoDialog>(ReadProjectInfo(store_), host_.Messenger(),
                                                &host_.Window());
}

void CProjectCommands::EditInfo() {
    const std::unique_ptr<CProjectInfoDialog> dialog = InfoDialog();
    // The dialog works on what was read from the store; a cancel returns before anything is
    // written back.
    if (dialog->exec() != QDialog::Accepted) return;
    WriteProjectInfo(store_, dialog->Info());
    history_.MarkChanged();
    // The title bar includes the project title, which may just have been edited.
    ShowTitle();
}

std::unique_ptr<CSaveProgramDialog> CProjectCommands::SaveProgramDialog() const {
    const int part = store_.data->editedPart;
    // The callback supplies the program names of whichever bank is asked for, and it captures this
    // object, so the dialog must not outlive it. A negative program number starts the dialog at
    // program 0: max(-1, 0) is 0.
    return std::make_unique<CSaveProgramDialog>(
        FromStoredTexts(BankNameList(store_)),
        [this](int chosen) { return FromStoredTexts(ProgramNameList(store_, chosen)); },
        ShownBank(store_, part), std::max(store_.programNumber[part], 0), &host_.Window());
}

void CProjectCommands::SaveProgramAs() {
    const std::unique_ptr<CSaveProgramDialog> dialog = SaveProgramDialog();
    if (dialog->exec() != QDialog::Accepted) return;
    // The namespace is spelled out because the member function of the same name hides the free
    // function inside this class.
    const StoreResult saved = zendari::SaveProgramAs(store_, dialog->Bank(), dialog->Program(),
                                                     ToStoredText(dialog->BankName()),
                                                     ToStoredText(dialog->ProgramName()));
    // These two steps run for either result; only the message below depends on whether the save
    // succeeded.
    history_.MarkChanged();
    selectors_.ShowSelectors();
    if (saved.Ok()) return;
    host_.Messenger().Tell({QStringLiteral("Bank file error"),
                            QStringLiteral("The program could not be saved."),
                            QString::fromStdString(saved.error), MessageIcon::error});
}

void CProjectCommands::ShowTitle() {
    const ProjectSession& session = view_.Session();
    QString title = HasUnsavedChanges() ? QStringLiteral("*") : QString();
    if (!session.hasFileName) {
        host_.Window().setWindowTitle(title + QStringLiteral("New project - Zendari"));
        return;
    }
    // completeBaseName drops only the last extension, so "my.song.zdp" shows as "my.song". With
    // unsaved changes and the project title "Night" the whole reads "*my.song - Zendari   Night".
    title += QFileInfo(TextOf(session.path)).completeBaseName() + QStringLiteral(" - Zendari");
    const QString projectTitle = ReadProjectInfo(store_).title;
    if (!projectTitle.isEmpty()) title += QStringLiteral("   ") + projectTitle;
    host_.Window().setWindowTitle(title);
}

}  // namespace zendari
