// The selector: a drop-down list of the parameter's entries (the catalogue's
// value list); its position is the chosen entry. A stored position beyond the
// list shows no entry and is kept as it is until the user chooses one. An
// entry too long for the box is cut with "..." (the tooltip shows it whole),
// and the list opens wide enough for its longest entry.
#pragma once

#include <QComboBox>

#include "ParameterControlBase.h"

namespace zendari {

class CZendariSelector final : public QComboBox, public CParameterControl {
public:
    CZendariSelector(const ControlContext& context, QWidget* parent = nullptr);

    // Fills the list from the catalogue, then binds.
    void BindSelector(const ParameterBinding& binding);

    int Position() const override { return position_; }
    void SetPosition(int position) override;
    QString ToolTipNote() const override;

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int position_ = 0;
};

}  // namespace zendari
