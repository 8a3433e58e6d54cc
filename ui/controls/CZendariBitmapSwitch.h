// The bitmap switch: a button showing one of two images, off or on; a click
// toggles it. The images are SVG resources, drawn at the screen's density.
// A listener hears every state it shows (clicks, loads, outside values), so
// that a page can grey the controls of an effect the switch turns off.
#pragma once

#include <QIcon>
#include <QToolButton>
#include <functional>

#include "ParameterControlBase.h"

namespace zendari {

class CZendariBitmapSwitch final : public QToolButton, public CParameterControl {
public:
    CZendariBitmapSwitch(const ControlContext& context, QWidget* parent = nullptr);

    void BindBitmapSwitch(const ParameterBinding& binding, const QString& imageOn,
                          const QString& imageOff);

    int Position() const override { return isChecked() ? 1 : 0; }
    // On is the top of the outside scale (values from 64 turn a switch on), so
    // an 8D assignment made while on and while off switches it with its axis.
    int ContextValue() const override { return isChecked() ? Binding().range : 0; }
    void SetPosition(int position) override;
    // Called with the state now shown, at once and on every change.
    void SetStateListener(std::function<void(bool on)> listener);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowImage();

    QIcon imageOn_;
    QIcon imageOff_;
    std::function<void(bool on)> listener_;
};

}  // namespace zendari
