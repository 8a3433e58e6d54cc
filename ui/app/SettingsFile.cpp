// The settings file: its path as QSettings makes it (the generic
// configuration folder, organisation folder, application name and ".conf"),
// read through the data files' reader (regular files only, never waiting),
// and moved aside by rename, which keeps its bytes as they are.
#include "SettingsFile.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "AppSettings.h"
#include "FileSafety.h"

namespace zendari {

namespace {

std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Settings are UTF-8 lines: any other control byte, or bytes that are no
// UTF-8, are no settings file.
bool IsSettingsText(const std::vector<uint8_t>& bytes) {
    for (const uint8_t b : bytes)
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size())));
    return !utf8.hasError();
}

QString Quoted(const QString& path) {
    return QStringLiteral("\"%1\"").arg(path);
}

}  // namespace

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + SettingsOrganisation() + QLatin1Char('/') + SettingsApplication() +
           QStringLiteral(".conf");
}

QString SettingsFileProblem(const QString& path) {
    const std::filesystem::path file = PathOf(path);
    if (FileMissing(file)) return {};
    std::string error;
    const auto image =
        ReadFileImage(file, static_cast<std::size_t>(largestSettingsFileBytes) + 1, &error);
    if (!image) return QString::fromStdString(error);
    if (image->size() > static_cast<std::size_t>(largestSettingsFileBytes))
        return QStringLiteral("%1 is larger than a settings file (over %2 bytes)")
            .arg(Quoted(path))
            .arg(largestSettingsFileBytes);
    if (!IsSettingsText(*image))
        return QStringLiteral("%1 holds no settings text").arg(Quoted(path));
    return {};
}

QString KeepSettingsFileAside(const QString& path, QString& error) {
    const QString kept = path + QStringLiteral(".unreadable");
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) !=
        0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    return kept;
}

}  // namespace zendari
