// The "Save program in ..." dialog (114): a bank selector with its "New
// name" field and a program selector with its "New name" field. Both start
// on the part's bank and program, the name fields on the chosen entries'
// names; choosing another bank lists its programs. Names hold at most 31
// characters. User-interface thread.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;

namespace zendari {

class CSaveProgramDialog final : public QDialog {
public:
    // `banks`: the 129 bank selector entries; `programsOf(bank)`: that bank's
    // program entries. Entries are "%03d name", "Project bank" whole.
    CSaveProgramDialog(const QStringList& banks, std::function<QStringList(int bank)> programsOf,
                       int bank, int program, QWidget* parent = nullptr);

    int Bank() const;
    int Program() const;
    QString BankName() const;
    QString ProgramName() const;

private:
    void ShowPrograms(int program);

    std::function<QStringList(int)> programsOf_;
    QComboBox* banks_;
    QLineEdit* bankName_;
    QComboBox* programs_;
    QLineEdit* programName_;
};

// The text a name field starts with: an entry without its number, "Project
// bank" whole.
QString EntryName(const QString& entry);

}  // namespace zendari
