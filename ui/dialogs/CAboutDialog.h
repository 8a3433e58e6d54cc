// The about box "About Zendari Software Synthesizer": the artwork, then
// centred the version, the rights notice and the home page, and "OK".
// User-interface thread.
#pragma once

#include <QDialog>

namespace zendari {

class UserMessenger;

class CAboutDialog final : public QDialog {
public:
    // `messenger` tells when the home page cannot be opened; it outlives the box.
    explicit CAboutDialog(const UserMessenger& messenger, QWidget* parent = nullptr);
};

}  // namespace zendari
