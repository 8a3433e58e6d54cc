// The program's look: dialogs and pages drawn with the background
// RGB(160, 196, 196) and black text, on Qt's Fusion style so that it looks
// the same on every desktop. Applied once at start-up.
#pragma once

class QApplication;

namespace zendari {

void ApplyDialogColours(QApplication& application);

}  // namespace zendari
