// The note field under a step's note slider: it shows the slider's value text
// (the note, and a chord's name on a line of its own) and opens the step's
// chord menu. It takes part in no parameter space (it is registered in the
// display-only space); its position is the step's chord code, which a choice
// in the menu stores into the pattern. User-interface thread.
#pragma once

#include <QLabel>

#include "ParameterControlBase.h"

class QLineEdit;
class QMenu;

namespace zendari {

class CStepNoteField final : public QLabel, public CParameterControl {
public:
    // `step` is 0..15 of the measure being edited.
    CStepNoteField(int step, const ControlContext& context, QWidget* parent = nullptr);

    // Shows whatever the note slider's value field shows.
    void Follow(const QLineEdit& valueField);
    int Position() const override { return chord_; }
    void SetPosition(int position) override { chord_ = position; }
    void OnContextCommand(int command, const ContextTarget& target) override;
    // Opens the chord menu at the field, as the right button does.
    void OpenMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenMenuAt(const QPoint& globalPos);

    int step_;
    int chord_ = 0;
};

// The chord menu: "Single note", then one sub-menu per chord with its forms
// (root position and inversions); `checked` is the chord code shown checked.
void FillChordMenu(QMenu& menu, int checked);
// The chord code 0..65 a command of the menu stands for, or -1.
int ChordCode(int command);

}  // namespace zendari
