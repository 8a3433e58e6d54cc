// The project being worked on: its path and whether it has a file name, and
// the project commands below the window: open (with the engine paused around
// the load), new (the template Project/new.zdp of the data folder), save and
// save as. User-interface thread.
#pragma once

#include <filesystem>

#include "ProjectFile.h"

namespace zendari {

struct ProjectSession {
    std::filesystem::path path;
    bool hasFileName = false;  // Save writes without asking
};

constexpr const char* templateFileName = "new.zdp";

// The template project below the data folder. Loading a project by this
// name lets the channels that have no part take free ones (ChannelParts.h).
std::filesystem::path TemplateProjectPath(const std::filesystem::path& dataFolder);

// Opens a project: the voice count goes to zero and the engine is made
// silent and muted; after 20 ms the file is loaded, the selectors refilled,
// every part's whole program applied and its sequencer tempo recomputed, the
// editor and the pages reloaded and the audio reopened at the project's
// rate; after 10 ms more the effect memories are cleared and the engine
// resumes. The project has the path as its file name from then on, even when
// the file could not be read (then nothing was loaded).
ProjectLoad OpenProject(ProgramStore& store, ProjectSession& session,
                        const std::filesystem::path& path);

// Opens the template project of the store's base folder; the project has no
// file name afterwards.
ProjectLoad NewProject(ProgramStore& store, ProjectSession& session);

// Opens a project from its bytes with the same sequence (a plug-in's state
// restored by its host); `name` stands for them in the problems. The
// session, and so the file name, is not touched.
ProjectLoad OpenProjectImage(ProgramStore& store, std::span<const uint8_t> image,
                             const std::string& name);

// Save needs a file name first (the window asks, as for Save As).
inline bool NeedsFileName(const ProjectSession& session) {
    return !session.hasFileName;
}
// Writes to the project's file; an error when it has none.
SaveResult SaveProject(ProgramStore& store, ProjectSession& session);
// Writes to `path`, which becomes the project's file name when the write
// succeeds.
SaveResult SaveProjectAs(ProgramStore& store, ProjectSession& session,
                         const std::filesystem::path& path);

}  // namespace zendari
