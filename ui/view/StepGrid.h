// The sixteen step columns of the sequencer page, a row per kind of step
// control: the note-row lamps, the note sliders and note fields, the
// control-row lamps, the control A and B sliders, the gate buttons, the note
// time and arpeggio key fields, and the skip and mute switches. Sliders and
// fields are parameter controls of the sequencer spaces (index = the step);
// the lamps, gates and switches write their step fields themselves. All act
// on the pattern and measure the part being edited edits.
// User-interface thread.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "ControlContext.h"
#include "SequencerData.h"

class QToolButton;

namespace zendari {

class CParameterControl;
class CStepNoteField;
class CZendariGateButton;
class CZendariStepButton;

// What the running sequencer plays on the part being edited.
struct PlayingPosition {
    bool running = false;
    int32_t pattern = -1;  // the pattern code it plays
    int32_t noteStep = 0;  // pattern steps 0..63
    int32_t controlStep = 0;
};

class CStepGrid final : public QWidget {
public:
    explicit CStepGrid(const ControlContext& context, QWidget* parent = nullptr);

    // Every control from the pattern data; the parameter controls show
    // their texts without writing anything back.
    void Reload();
    // The lamps against the playing position; kept for later redraws.
    void ShowPlaying(const PlayingPosition& playing);
    // A lamp is disabled at or beyond its row's length, else it shows the
    // current image while the sequencer plays its step.
    void ShowLamps();
    CParameterControl* Control(int id) const;

private:
    struct Bound {
        int id;
        CParameterControl* control;
    };

    void Build();
    QWidget* CreateCell(int rowIndex, int step);
    void BindSlider(int rowIndex, int step);
    void BindMenuField(int rowIndex, int step);
    void SetFlag(int step, StepField field, bool on);
    int FirstStep() const;  // the measure's first pattern step

    ControlContext context_;
    std::vector<Bound> bound_;
    std::array<CZendariStepButton*, stepsPerRow> noteLamps_{};
    std::array<CZendariStepButton*, stepsPerRow> controlLamps_{};
    std::array<CStepNoteField*, stepsPerRow> noteFields_{};
    std::array<CZendariGateButton*, stepsPerRow> gates_{};
    std::array<QToolButton*, stepsPerRow> skips_{};
    std::array<QToolButton*, stepsPerRow> mutes_{};
    PlayingPosition playing_;
};

// While alive, the sequencer's apply only produces texts (a page reload
// shows the data without writing them back).
class SequencerReadOnlyScope {
public:
    explicit SequencerReadOnlyScope(SoundData& data);
    ~SequencerReadOnlyScope();
    SequencerReadOnlyScope(const SequencerReadOnlyScope&) = delete;
    SequencerReadOnlyScope& operator=(const SequencerReadOnlyScope&) = delete;

private:
    SoundData& data_;
    bool was_;
};

// Moves a control of a sequencer space to the stored value (kept within its
// range) and shows its text, writing nothing.
void ShowSequencerValue(CParameterControl& control);

}  // namespace zendari
