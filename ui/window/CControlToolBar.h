// The dockable toolbar "Zendari Control": project and program commands, the
// bank and program selectors, the twelve part buttons, the voices/load field
// and Panic. The selectors' contents come from the program store; each is
// as wide as its longest entry, as far as the window leaves room (at least
// 140 pixels at the reference density), a name too long is cut with "..."
// and shown whole in the tooltip, and the lists open wide enough for the
// longest. User-interface thread.
#pragma once

#include <QToolBar>
#include <array>

#include "EngineDimensions.h"
#include "MainMenu.h"

class QComboBox;
class QLineEdit;

namespace zendari {

class CPartButton;

class CControlToolBar final : public QToolBar {
public:
    // Shares the actions of `menu`; a part button triggers its part's
    // "Select part" command.
    CControlToolBar(const MainMenu& menu, QWidget* parent = nullptr);

    QComboBox& BankSelector() const { return *bankSelector_; }
    QComboBox& ProgramSelector() const { return *programSelector_; }
    QLineEdit& VoicesLoadField() const { return *voicesLoad_; }
    CPartButton& PartButton(int part) const {
        return *partButtons_.at(static_cast<std::size_t>(part));
    }
    // The selectors' widths after their entries or the toolbar's width changed.
    void FitSelectors();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* bankSelector_;
    QComboBox* programSelector_;
    QLineEdit* voicesLoad_;
    std::array<CPartButton*, numParts> partButtons_{};
};

// "%2dv%3.0f%%": the voice limit and the load in percent ("16v 42%").
QString VoicesLoadText(int voiceLimit, double loadPercent);

}  // namespace zendari
