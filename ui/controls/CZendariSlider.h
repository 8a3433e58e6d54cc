// The slider: a vertical trackbar whose position 0 is at the top (the
// parameter's value is its range minus the position). The keypad's 0 puts it
// back to its default; the 8D morph can mark the range an axis sweeps beside
// the handle. A slider bound with a part is the part mixer's fixed-part kind.
#pragma once

#include <QSlider>

#include "ParameterControlBase.h"

namespace zendari {

class CZendariSlider final : public QSlider, public CParameterControl {
public:
    CZendariSlider(const ControlContext& context, QWidget* parent = nullptr);

    // Range 0..binding.range, the default position, tick spacing and page size.
    void BindSlider(const ParameterBinding& binding, CValueField* field, int tickFrequency,
                    int pageSize);

    int Position() const override { return value(); }
    void SetPosition(int position) override;
    int ContextValue() const override { return maximum() - value(); }

    // The range marker of an 8D axis (0..7) between two values; cleared by
    // ClearMorphRange (both values 0).
    void SetMorphRange(int axis, int lower, int upper);
    void ClearMorphRange();
    bool HasMorphRange() const { return morphAxis_ >= 0; }
    int MorphAxis() const { return morphAxis_; }  // -1 without a marker
    int MorphLower() const { return morphLower_; }
    int MorphUpper() const { return morphUpper_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int shown_ = 0;  // the position before the user's change
    int morphAxis_ = -1;
    int morphLower_ = 0;
    int morphUpper_ = 0;
};

}  // namespace zendari
