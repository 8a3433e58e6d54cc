// The axis labels are single-byte text of code page 1252, as programs store
// them: the conversions between those bytes and the text a label field
// shows. A character the code page lacks becomes "?". Any thread.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zendari {

QString LabelToText(std::string_view bytes);
std::string TextToLabel(const QString& text);

}  // namespace zendari
