// How the user's edits reach the edit history: an edit begins (with the
// control that starts it and that control's state just before the user
// changed it) and ends; everything the editor holds that changed in between
// is one undo step. Values from outside (MIDI controllers, the 8D morph) are
// reported as such: they are no step of their own. The relay is what the
// controls and pages hold: it keeps the list of bound parameter controls and
// passes the reports on to the history once one is attached (none: nothing
// is recorded). User-interface thread.
#pragma once

#include <QString>
#include <vector>

namespace zendari {

class CParameterControl;

// A parameter control's whole state: its position, and for the part
// mixer's channel field the two key-range bounds it edits as well.
struct ControlSetting {
    int position = 0;
    int lowerKey = 0;
    int upperKey = 0;
    bool operator==(const ControlSetting&) const = default;
};

// The start of an edit: the control the user changed (or null for a
// command, a page button or a selector of the window) with its state before
// the change, and the name the Edit menu shows for the step.
struct EditStart {
    CParameterControl* control = nullptr;
    ControlSetting before;
    QString name;
    // Typing into a text field: a following edit of the same control joins
    // this step instead of making one of its own.
    bool joinsNext = false;
};

class EditRecorder {
public:
    virtual ~EditRecorder() = default;
    // Edits nest: only the outermost begin and end count.
    virtual void BeginEdit(const EditStart& start) = 0;
    virtual void EndEdit() = 0;
    // A control took a value from outside, or (null) the 8D pads moved the
    // morph; it is no undo step, but the project has changed.
    virtual void ChangedFromOutside(CParameterControl* control) = 0;
    // A program loaded from outside (a MIDI program change): playing, not
    // editing; it is neither a step nor part of the step being made.
    virtual void ProgramFromOutside() = 0;
};

class CEditRelay final : public EditRecorder {
public:
    void SetTarget(EditRecorder* target) { target_ = target; }
    void BeginEdit(const EditStart& start) override;
    void EndEdit() override;
    void ChangedFromOutside(CParameterControl* control) override;
    void ProgramFromOutside() override;

    // Every bound parameter control, in the order of binding.
    void Track(CParameterControl& control);
    void Untrack(CParameterControl& control);
    const std::vector<CParameterControl*>& Controls() const { return controls_; }

private:
    EditRecorder* target_ = nullptr;
    std::vector<CParameterControl*> controls_;
};

// An edit for the length of a scope; a null recorder records nothing.
class EditScope {
public:
    EditScope(EditRecorder* recorder, const EditStart& start) : recorder_(recorder) {
        if (recorder_) recorder_->BeginEdit(start);
    }
    EditScope(EditRecorder* recorder, const QString& name)
        : EditScope(recorder, EditStart{nullptr, {}, name, false}) {}
    ~EditScope() {
        if (recorder_) recorder_->EndEdit();
    }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    EditRecorder* recorder_;
};

}  // namespace zendari
