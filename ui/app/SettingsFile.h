// The per-user settings file on disk (<config>/Zendari/Zendari.conf, where
// QSettings keeps the settings of organisation and application "Zendari"):
// found without reading it, looked at before QSettings reads it (a named
// pipe in its place would hold QSettings for ever, and QSettings takes binary
// garbage for settings without a word), and an unreadable one kept aside as
// "Zendari.conf.unreadable" before defaults are written over it.
// User-interface thread.
#pragma once

#include <QString>

namespace zendari {

// The largest settings file read (the program writes a few hundred bytes).
constexpr qsizetype largestSettingsFileBytes = 1 << 20;

QString SettingsFilePath();

// Why the file at `path` cannot be read as settings, in a sentence naming
// it: it is no regular file (a named pipe, a folder, a device, a broken
// link), cannot be opened, is too large, or is no text. Empty when it can be
// read, or when nothing is there.
QString SettingsFileProblem(const QString& path);

// Moves the file at `path` aside to `path` + ".unreadable" (replacing a file
// kept before); the name it is kept under, or empty when it could not be
// moved (`error` then says why).
QString KeepSettingsFileAside(const QString& path, QString& error);

}  // namespace zendari
