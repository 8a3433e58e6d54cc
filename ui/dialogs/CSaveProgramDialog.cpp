// The save-program dialog: two rows of selector and name field.
#include "CSaveProgramDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "DialogButtons.h"
#include "ProgramNames.h"

namespace zendari {

namespace {

// Lets the user pick a bank and a program as the place to save, and edit the name of each.
// Choosing a bank refills the program list through the programsOf_ callback, and choosing an entry
// in either list puts that entry's name in the field beside it. The handlers listen to activated,
// which changes made by code do not emit, so ShowPrograms sets the program name itself. The
// results are read straight from the widgets.
constexpr int nameChars = 31;
constexpr int selectorVisibleItems = 20;

QComboBox* Selector(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxVisibleItems(selectorVisibleItems);
    // The box adapts its width when another bank brings longer program names.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

QLineEdit* NameEdit(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    // The limit holds for names set by code as well as typed ones: a longer text is cut to 31
    // characters.
    field->setMaxLength(nameChars);
    return field;
}

}  // namespace

QString EntryName(const QString& entry) {
    return QString::fromStdString(DialogNameOf(entry.toStdString()));
}

CSaveProgramDialog::CSaveProgramDialog(const QStringList& banks,
                                       std::function<QStringList(int)> programsOf, int bank,
                                       int program, QWidget* parent)
    : QDialog(parent),
      programsOf_(std::move(programsOf)),
      banks_(Selector(this, "bankList")),
      bankName_(NameEdit(this, "bankName")),
      programs_(Selector(this, "programList")),
      programName_(NameEdit(this, "programName")) {
    setObjectName(QStringLiteral("dialog114"));
    setWindowTitle(QStringLiteral("Save program in ..."));
    banks_->addItems(banks);
    banks_->setCurrentIndex(std::clamp(bank, 0, int(banks.size()) - 1));
    bankName_->setText(EntryName(banks_->currentText()));
    // The project bank keeps its name.
    bankName_->setEnabled(banks_->currentIndex() > 0);
    ShowPrograms(program);

    connect(banks_, &QComboBox::activated, this, [this](int index) {
        // Replaces whatever was typed for the bank chosen before.
        bankName_->setText(EntryName(banks_->itemText(index)));
        bankName_->setEnabled(index > 0);
        // The program position carries over to the new bank. It is read here as an argument,
        // before ShowPrograms clears the list.
        ShowPrograms(programs_->currentIndex());
    });
    connect(programs_, &QComboBox::activated, this,
            [this](int index) { programName_->setText(EntryName(programs_->itemText(index))); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Bank"), this), 0, 0);
    grid->addWidget(banks_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("New name"), this), 0, 2);
    grid->addWidget(bankName_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Program"), this), 1, 0);
    grid->addWidget(programs_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("New name"), this), 1, 2);
    grid->addWidget(programName_, 1, 3);
    grid->setColumnStretch(3, 1);

    QDialogButtonBox* buttons = OkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// The chosen bank's programs, on `program` (the last one when the bank has
// fewer), its name in the field.
void CSaveProgramDialog::ShowPrograms(int program) {
    programs_->clear();
    // The callback is asked again on each bank change; nothing is cached here.
    programs_->addItems(programsOf_(banks_->currentIndex()));
    // Position 100 in a bank of 40 programs becomes 39. The inner max keeps the upper bound from
    // falling below 0 for an empty bank, where the current index stays -1.
    programs_->setCurrentIndex(std::clamp(program, 0, std::max(0, programs_->count() - 1)));
    programName_->setText(EntryName(programs_->currentText()));
}

int CSaveProgramDialog::Bank() const {
    return banks_->currentIndex();
}

int CSaveProgramDialog::Program() const {
    // Gives -1 when the chosen bank has no programs.
    return programs_->currentIndex();
}

QString CSaveProgramDialog::BankName() const {
    return bankName_->text();
}

QString CSaveProgramDialog::ProgramName() const {
    return programName_->text();
}

}  // namespace zendari
