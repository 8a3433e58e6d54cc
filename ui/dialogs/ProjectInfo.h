// The project's title, web address and notes ("Project information"). They
// live in the three blocks at the end of the project file, of 64, 64 and 896
// bytes: single-byte text (Windows-1252), zero-filled, a full block without
// a terminating zero. User-interface thread.
#pragma once

#include <QString>

namespace zendari {

struct ProgramStore;

constexpr int projectTitleChars = 64;
constexpr int projectUrlChars = 64;
constexpr int projectInfoChars = 896;

struct ProjectInfo {
    QString title;
    QString url;
    QString info;
    bool operator==(const ProjectInfo&) const = default;
};

ProjectInfo ReadProjectInfo(const ProgramStore& store);
// Each text is cut to its block; characters Windows-1252 cannot hold become '?'.
void WriteProjectInfo(ProgramStore& store, const ProjectInfo& info);

}  // namespace zendari
