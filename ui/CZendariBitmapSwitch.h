// The bitmap switch: a button showing one of two images, off or on; a click
// toggles it. The images are SVG resources, drawn at the screen's density.
#pragma once

#include <QIcon>
#include <QToolButton>

#include "ParameterControlBase.h"

namespace zendari {

class CZendariBitmapSwitch final : public QToolButton, public CParameterControl {
public:
    CZendariBitmapSwitch(const ControlContext& context, QWidget* parent = nullptr);

    void BindBitmapSwitch(const ParameterBinding& binding, const QString& imageOn,
                          const QString& imageOff);

    int Position() const override { return isChecked() ? 1 : 0; }
    void SetPosition(int position) override;

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowImage();

    QIcon imageOn_;
    QIcon imageOff_;
};

}  // namespace zendari
