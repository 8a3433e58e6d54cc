// An 8D axis label field ("Morph 1-X" .. "Morph 4-Y", space 10 at sound
// index 299 + axis): edits the axis label of the part being edited (at most
// 15 characters). Its context menu offers "MIDI Learn", "MIDI Forget" and
// "Show 8D Parameterlist...", which opens the "8D Parameter" dialog of its
// axis. As a parameter control its position is the axis target in the
// external scale, 0..127; a value from outside moves the target directly
// (the registry's rule for space 10). A label too long for the field is
// cut with "..." while it is not being edited, and shown whole in the
// tooltip. User-interface thread.
#pragma once

#include <QLineEdit>

#include "ParameterControlBase.h"

namespace zendari {

class CMorphLabelField final : public QLineEdit, public CParameterControl {
public:
    CMorphLabelField(const ControlContext& context, int axis, QWidget* parent = nullptr);

    int Axis() const { return axis_; }
    // Shows the label text the morph editor holds for the axis.
    void ShowLabel();

    int Position() const override;
    void SetPosition(int position) override;
    void OnContextCommand(int command, const ContextTarget& target) override;
    QString ToolTipNote() const override;

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int axis_;
};

}  // namespace zendari
