// The part mixer's MIDI channel and split field: shows the part's channel
// (1-based) and, when a key range is set, its lowest and highest key; its
// menu (right button, left button, or Space / Enter from the keyboard)
// chooses "Channel 1".."Channel 16", clears the split or learns it from two
// keys played on the MIDI keyboard ("Set Splitpoint"). It edits mixer columns
// 4 (channel), 5 (lower bound, the lowest key - 1) and 6 (upper bound) of its
// fixed part, and loads and stores all three. User-interface thread.
#pragma once

#include <QToolButton>

#include "ParameterControlBase.h"

namespace zendari {

// Commands of the channel and split menu.
namespace command {
constexpr int midiChannelFirst = 32877;  // + channel 0..15
constexpr int clearSplitPoint = 32893;
constexpr int setSplitPoint = 32894;
}  // namespace command

// The field's text: "%d" of the channel, with the key range "%d:%s\n - %s",
// "%d:%s-" (only the lower bound set) or "%d:-%s" (only the upper), the keys
// named as "C4" for key 60.
QString ChannelSplitText(int channel, int lowerBound, int upperBound);

class CZendariChannelField final : public QToolButton, public CParameterControl {
public:
    CZendariChannelField(const ControlContext& context, QWidget* parent = nullptr);

    int Position() const override { return channel_; }
    void SetPosition(int position) override;
    void LoadFromRecords() override;
    void ShowRecordPosition() override;
    void StoreToRecords() const override;
    void OnContextCommand(int command, const ContextTarget& target) override;
    ControlSetting State() const override { return {channel_, lowerBound_, upperBound_}; }
    void RestoreState(const ControlSetting& state) override;

    int LowerBound() const { return lowerBound_; }
    int UpperBound() const { return upperBound_; }
    // Opens the channel and split menu at the field.
    void OpenMenu();
    // The same for every channel and split, so a split does not widen the
    // part mixer's column (the mixer fits 800 pixels with any splits).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenMenuAt(const QPoint& globalPos);
    // Both bounds into the record bytes' positions and the engine.
    void SetKeyRange(int lowerBound, int upperBound);
    void LearnKeyRange();
    void ShowText();

    int channel_ = 0;
    int lowerBound_ = 0;
    int upperBound_ = 0;
};

}  // namespace zendari
