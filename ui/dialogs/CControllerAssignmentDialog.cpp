// The controller assignment dialog. "Forget" is enabled only on a line
// that has an assignment.
#include "CControllerAssignmentDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ControllerMap.h"

namespace zendari {

namespace {

// Shows the controller map as a list in which the row number is the controller number, so the
// selected row goes straight to the map functions. The constructor builds the widgets and ends
// with ShowLines, which fills the list from the map. Forget changes the map first and then has the
// whole list rebuilt from it, so the list holds no assignment state of its own. FollowSelection
// sets the button after a rebuild and when the current row changes.
constexpr int visibleLines = 20;
constexpr int lineChars = 48;  // "127 : " and the longest parameter names

}  // namespace

CControllerAssignmentDialog::CControllerAssignmentDialog(ControllerMap& map, const SoundData& sound,
                                                         QWidget* parent)
    : QDialog(parent), map_(map), data_(sound), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("dialog356"));
    setWindowTitle(QStringLiteral("MIDI controller assignment"));
    list_->setObjectName(QStringLiteral("ctl1744"));
    list_->setMinimumHeight(list_->fontMetrics().lineSpacing() * visibleLines);
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * lineChars);

    auto* buttons = new QDialogButtonBox(this);
    forget_ = buttons->addButton(QStringLiteral("Forget"), QDialogButtonBox::ActionRole);
    forget_->setObjectName(QStringLiteral("forgetButton"));
    forget_->setToolTip(QStringLiteral("The selected controller no longer moves its parameter"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("ctl8"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(forget_, &QPushButton::clicked, this, [this] { ForgetSelected(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { FollowSelection(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // Comes last because it ends in FollowSelection, which uses forget_.
    ShowLines();
}

QStringList CControllerAssignmentDialog::Lines() const {
    QStringList lines;
    for (int i = 0; i < list_->count(); ++i) lines.push_back(list_->item(i)->text());
    return lines;
}

void CControllerAssignmentDialog::ShowLines() {
    // Read before clear(), which drops the current row: after controller 7 is forgotten, row 7 is
    // selected again.
    const int row = list_->currentRow();
    list_->clear();
    for (const std::string& line : AssignmentLines(map_, data_))
        list_->addItem(QString::fromStdString(line));
    if (row >= 0) list_->setCurrentRow(row);
    // Called directly because with no row selected nothing above need emit a signal, and the
    // button must still start disabled.
    FollowSelection();
}

void CControllerAssignmentDialog::ForgetSelected() {
    const int controller = list_->currentRow();
    // The current row is -1 when nothing is selected, which is no controller number.
    if (controller < 0) return;
    ForgetController(map_, controller);
    ShowLines();
}

void CControllerAssignmentDialog::FollowSelection() {
    const int controller = list_->currentRow();
    forget_->setEnabled(controller >= 0 && AssignmentOf(map_, controller).Assigned());
}

}  // namespace zendari
