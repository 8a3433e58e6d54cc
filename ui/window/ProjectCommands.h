// The commands of the "&Project" menu and "Save program &as...": "&New"
// (the template of the data folder), "&Open..." and the recent projects,
// "&Save" (as "Save &As..." while the project has no file name), "Save
// &As...", "&Info..." with the "Project information" dialog, and the "Save
// program in ..." dialog. File dialogs start in the data folder's Project
// folder with "Project files (*.zdp)". A failed open or save is told with
// the file and the problem; the previous project and its file name stay.
// With unsaved changes, New, Open, a recent project and closing the window
// first ask "Save changes to ...?" (Save / Discard / Cancel; Cancel, or a
// save that does not happen, keeps everything as it is), except in a
// plug-in's editor, whose host keeps the instrument. The window title
// names the project: "<file> - Zendari   <title>", or "New project -
// Zendari" without a file name, marked "*" in front while it has unsaved
// changes. User-interface thread.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

class QDialog;

namespace zendari {

class CEditHistory;
class CFrameProgramSync;
class CProjectInfoDialog;
class CSaveProgramDialog;
class CZendariView;
class CommandHost;
struct ProgramStore;
struct ProjectLoad;

class CProjectCommands {
public:
    // Connects the commands and the recent list of the main window `host`,
    // which opens projects into `view`; everything given outlives this
    // object.
    CProjectCommands(CommandHost& host, CZendariView& view, ProgramStore& store,
                     CFrameProgramSync& selectors, CEditHistory& history);
    CProjectCommands(const CProjectCommands&) = delete;
    CProjectCommands& operator=(const CProjectCommands&) = delete;

    // "&New": true when the template was read.
    bool New();
    // "&Open..." with the file chosen, or a recent entry: true when it opened.
    bool Open(const QString& path);
    // A plug-in instance's project from its bytes, `name` standing for them:
    // replaces the project without asking and leaves it unmodified.
    bool OpenImage(std::span<const uint8_t> image, const QString& name);
    // Called after New or Open loaded a project (the plug-in's editor hands
    // it to the plug-in).
    void SetProjectLoadedListener(std::function<void()> listener);
    // "&Save", "Save &As...": true when the file was written.
    bool Save();
    bool SaveAs();
    void EditInfo();
    void SaveProgramAs();
    void ShowTitle();
    bool HasUnsavedChanges() const;
    // Before the project is replaced or the window closes: true when there
    // are no unsaved changes, or the user saved them or let them go (or
    // someone else keeps them: LeaveChangesToHost).
    bool MaySetAsideChanges();
    // A plug-in's editor: its host's session holds the instrument, so
    // nothing ever asks to save changes.
    void LeaveChangesToHost() { changesKeptByHost_ = true; }

    // The dialogs as the commands open them.
    std::unique_ptr<CProjectInfoDialog> InfoDialog() const;
    std::unique_ptr<CSaveProgramDialog> SaveProgramDialog() const;

private:
    // The file dialog of Open or Save As; an empty text when cancelled.
    QString ChooseProjectFile(bool forSaving);
    void TellLoad(const ProjectLoad& load, const QString& path);
    void AfterWrite(const std::string& error, const QString& path);

    CommandHost& host_;
    CZendariView& view_;
    ProgramStore& store_;
    CFrameProgramSync& selectors_;
    CEditHistory& history_;
    std::function<void()> loaded_;
    bool changesKeptByHost_ = false;
};

}  // namespace zendari
