// The switch: a check box whose position is 0 (off) or 1 (on); with captions
// its text follows the state. A value from outside switches it on from 64.
#pragma once

#include <QCheckBox>

#include "ParameterControlBase.h"

namespace zendari {

class CZendariSwitch final : public QCheckBox, public CParameterControl {
public:
    CZendariSwitch(const ControlContext& context, QWidget* parent = nullptr);

    // Captions for off and on (either may be empty: the text stays as it is).
    void BindSwitch(const ParameterBinding& binding, const QString& captionOff,
                    const QString& captionOn);

    int Position() const override { return isChecked() ? 1 : 0; }
    // On is the top of the outside scale (values from 64 turn a switch on), so
    // an 8D assignment made while on and while off switches it with its axis.
    int ContextValue() const override { return isChecked() ? Binding().range : 0; }
    void SetPosition(int position) override;

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowCaption();

    QString captionOff_;
    QString captionOn_;
};

}  // namespace zendari
