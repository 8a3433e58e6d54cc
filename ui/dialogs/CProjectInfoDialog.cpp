// The project information dialog: a form of the three fields, "Go !" beside
// the address.
#include "CProjectInfoDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "DialogButtons.h"
#include "WebAddress.h"

namespace zendari {

namespace {

// Edits a copy of the project's three texts and never writes to the ProjectInfo it was given. The
// constructor cuts each text to its limit and fills the fields; from then on the widgets hold the
// state, and Info() reads it back for the caller. The line fields enforce their limits themselves,
// while the notes rely on KeepInfoWithinLimit after each change.
constexpr int infoVisibleLines = 8;

QLineEdit* LineField(QWidget* parent, int id, int maxChars, const QString& text) {
    auto* field = new QLineEdit(text.left(maxChars), parent);
    field->setObjectName(QStringLiteral("ctl%1").arg(id));
    field->setMaxLength(maxChars);
    return field;
}

}  // namespace

CProjectInfoDialog::CProjectInfoDialog(const ProjectInfo& info, const UserMessenger& messenger,
                                       QWidget* parent)
    : QDialog(parent),
      title_(LineField(this, 1960, projectTitleChars, info.title)),
      url_(LineField(this, 1961, projectUrlChars, info.url)),
      info_(new QPlainTextEdit(info.info.left(projectInfoChars), this)) {
    setObjectName(QStringLiteral("dialog319"));
    setWindowTitle(QStringLiteral("Project information"));
    info_->setObjectName(QStringLiteral("ctl1962"));
    info_->setMinimumHeight(info_->fontMetrics().lineSpacing() * infoVisibleLines);
    // QPlainTextEdit has no maximum length of its own, so the limit is applied after the text has
    // changed.
    connect(info_, &QPlainTextEdit::textChanged, this, [this] { KeepInfoWithinLimit(); });

    auto* go = new QPushButton(QStringLiteral("Go !"), this);
    go->setObjectName(QStringLiteral("ctl1963"));
    // Push buttons in a dialog are auto-default, so without this Enter in a field could open the
    // address instead of confirming.
    go->setAutoDefault(false);
    connect(go, &QPushButton::clicked, this,
            [this, &messenger] { OpenWebAddress(url_->text(), messenger); });
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(url_, 1);
    urlRow->addWidget(go);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Title"), title_);
    form->addRow(QStringLiteral("URL"), urlRow);
    form->addRow(QStringLiteral("Info"), info_);

    QDialogButtonBox* buttons = OkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(sizeHint().width() * 3 / 2, sizeHint().height());
}

ProjectInfo CProjectInfoDialog::Info() const {
    return {title_->text(), url_->text(), info_->toPlainText()};
}

// The notes' block holds 896 characters: typing or pasting past them cuts
// the text there.
void CProjectInfoDialog::KeepInfoWithinLimit() {
    const QString text = info_->toPlainText();
    if (text.size() <= projectInfoChars) return;
    // setPlainText would emit textChanged and enter this method again.
    const QSignalBlocker quiet(info_);
    info_->setPlainText(text.left(projectInfoChars));
    // Replacing the text puts the cursor at the start; the end is where the cut was made.
    info_->moveCursor(QTextCursor::End);
}

}  // namespace zendari
