// The toolbar. Icons are the SVG resources; the selectors are 140 pixels wide
// at the reference density and scale with it.
#include "CControlToolBar.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QLineEdit>

#include "CPartButton.h"

namespace zendari {

namespace {

constexpr int selectorWidth = 140;
constexpr int selectorVisibleItems = 20;

struct ToolButtonRow {
    int command;
    const char* icon;
};

constexpr ToolButtonRow leadingButtons[] = {
    {command::newProject, ":/resources/icons/new.svg"},
    {command::openProject, ":/resources/icons/open.svg"},
    {command::saveProject, ":/resources/icons/save.svg"},
    {0, nullptr},
    {command::contextHelp, ":/resources/icons/context-help.svg"},
    {0, nullptr},
    {command::saveProgramAs, ":/resources/icons/save-program.svg"},
};

QComboBox* MakeSelector(QWidget* parent, const char* name, const QString& tip) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    box->setFixedWidth(selectorWidth);
    box->setMaxVisibleItems(selectorVisibleItems);
    // The field is narrow; its list opens wide enough for whole names
    // (31 characters at most).
    box->view()->setMinimumWidth(box->fontMetrics().averageCharWidth() * 34);
    box->setToolTip(tip);
    box->setStatusTip(tip);
    return box;
}

}  // namespace

QString VoicesLoadText(int voiceLimit, double loadPercent) {
    return QString::asprintf("%2dv%3.0f%%", voiceLimit, loadPercent);
}

CControlToolBar::CControlToolBar(const MainMenu& menu, QWidget* parent)
    : QToolBar(QStringLiteral("Zendari Control"), parent) {
    setObjectName(QStringLiteral("ZendariControl"));
    setAllowedAreas(Qt::AllToolBarAreas);
    setMovable(true);
    setFloatable(true);
    setIconSize(QSize(16, 16));

    for (const ToolButtonRow& row : leadingButtons) {
        if (!row.icon) {
            addSeparator();
            continue;
        }
        QAction* action = menu.actions.value(row.command);
        action->setIcon(QIcon(QString::fromLatin1(row.icon)));
        addAction(action);
    }
    bankSelector_ = MakeSelector(this, "ctl34000", QStringLiteral("Select sound bank"));
    programSelector_ = MakeSelector(this, "ctl34001", QStringLiteral("Select sound program"));
    addWidget(bankSelector_);
    addWidget(programSelector_);

    for (int part = 0; part < numParts; ++part) {
        auto* button = new CPartButton(part, this);
        partButtons_[static_cast<std::size_t>(part)] = button;
        addWidget(button);
        connect(button, &CPartButton::clicked, menu.actions.value(command::selectPart[part]),
                &QAction::trigger);
    }

    voicesLoad_ = new QLineEdit(this);
    voicesLoad_->setObjectName(QStringLiteral("ctl34002"));
    voicesLoad_->setReadOnly(true);
    voicesLoad_->setFocusPolicy(Qt::NoFocus);
    voicesLoad_->setFrame(true);
    voicesLoad_->setAlignment(Qt::AlignCenter);
    voicesLoad_->setToolTip(QStringLiteral("Number of voices/processor load"));
    voicesLoad_->setStatusTip(QStringLiteral("Number of voices/processor load"));
    voicesLoad_->setFixedWidth(
        voicesLoad_->fontMetrics().horizontalAdvance(QStringLiteral("64v100%")) + 12);
    voicesLoad_->setText(VoicesLoadText(0, 0.0));
    addWidget(voicesLoad_);
    addSeparator();

    QAction* panic = menu.actions.value(command::panic);
    panic->setIcon(QIcon(QStringLiteral(":/resources/icons/panic.svg")));
    addAction(panic);
}

}  // namespace zendari
