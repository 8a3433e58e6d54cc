// Names and texts inside the data files are single-byte Windows-1252 text;
// the window shows Unicode. These convert between the two (a character
// Windows-1252 cannot hold becomes '?'). Any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "Windows1252.h"

namespace zendari {

inline QString FromStoredText(const std::string& bytes) {
    return QString::fromStdString(Windows1252ToUtf8(bytes));
}

inline std::string ToStoredText(const QString& text) {
    return Utf8ToWindows1252(text.toStdString());
}

inline QStringList FromStoredTexts(const std::vector<std::string>& list) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(list.size()));
    for (const std::string& bytes : list) texts.push_back(FromStoredText(bytes));
    return texts;
}

}  // namespace zendari
