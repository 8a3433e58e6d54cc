// The "MIDI controller assignment" dialog (356): the 128 lines of the
// controller map ("%03d : <parameter name>" or "<not assigned>") in a list
// box (1744), "Forget" to remove the selected line's assignment, and
// "Close" (8). User-interface thread.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zendari {

struct ControllerMap;
struct SoundData;

class CControllerAssignmentDialog final : public QDialog {
public:
    // `map` and `data` outlive the dialog.
    CControllerAssignmentDialog(ControllerMap& map, const SoundData& data,
                                QWidget* parent = nullptr);

    QStringList Lines() const;

private:
    void ShowLines();
    void ForgetSelected();
    void FollowSelection();

    ControllerMap& map_;
    const SoundData& data_;
    QListWidget* list_;
    QPushButton* forget_;
};

}  // namespace zendari
