// The toolbar. Icons are the SVG resources; the selectors are at least 140
// pixels wide at the reference density and scale with it.
#include "CControlToolBar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <algorithm>

#include "CPartButton.h"
#include "ElidedText.h"

namespace zendari {

namespace {

constexpr int selectorWidth = 140;
constexpr int selectorVisibleItems = 20;
constexpr int standingWidth = 320;  // the most a selector takes on a standing toolbar
constexpr int extensionRoom = 24;   // kept free for the toolbar's own handle and margins

// A selector box: a name too long for it is cut with "...", the tooltip
// shows it whole below the box's own tip.
class CNameBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The test uses the same style option that paintEvent builds, so the tooltip and the drawn
    // text are judged on the same box state.
    bool Elided() const {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return ComboTextElided(*this, option);
    }
    // The width that shows its longest entry whole.
    int NaturalWidth() const {
        // The widest entry is measured in the box's own font, then the style adds its frame and
        // arrow. An empty box yields only that decoration, which FitSelectors raises to
        // selectorWidth.
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fontMetrics().height()),
                               this)
            .width();
    }

protected:
    bool event(QEvent* event) override {
        // Only a cut name gets the two-line tip; otherwise the base class shows the plain one.
        // Checking the event type first is what makes the cast to QHelpEvent valid.
        if (event->type() == QEvent::ToolTip && Elided()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               toolTip() + QLatin1Char('\n') + currentText(), this);
            return true;
        }
        return QComboBox::event(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        if (!PaintElidedComboBox(*this, option)) QComboBox::paintEvent(event);
    }
};

struct ToolButtonRow {
    int command;
    const char* icon;
};

// A row with a null icon is a separator, and its command 0 is never looked up.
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
    auto* box = new CNameBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // This is just the starting width; FitSelectors replaces it on the first resize and after the
    // entries change.
    box->setFixedWidth(selectorWidth);
    box->setMaxVisibleItems(selectorVisibleItems);
    box->setToolTip(tip);
    box->setStatusTip(tip);
    return box;
}

}  // namespace

QString VoicesLoadText(int voiceLimit, double loadPercent) {
    // Both numbers are padded to a minimum width, so 8 voices at 5 percent give " 8v  5%", as long
    // as "16v 42%".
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
        // The lookup yields null for a command the menu lacks and the next line dereferences it,
        // so each command in leadingButtons needs a menu action before the toolbar is built.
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
        // The button triggers the menu's action instead of calling the frame, so a click and the
        // menu item run through the same handler.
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
    // The width is fixed from a sample with two-digit voices and a three-digit load, plus 12
    // pixels of slack, so the toolbar does not shift as the figures change.
    voicesLoad_->setFixedWidth(
        voicesLoad_->fontMetrics().horizontalAdvance(QStringLiteral("64v100%")) + 12);
    voicesLoad_->setText(VoicesLoadText(0, 0.0));
    addWidget(voicesLoad_);
    addSeparator();

    QAction* panic = menu.actions.value(command::panic);
    panic->setIcon(QIcon(QStringLiteral(":/resources/icons/panic.svg")));
    addAction(panic);
}

// Each selector as wide as its longest entry; when the window leaves less
// room than both need, each gets at least half of what there is (the
// narrower one its whole width), never less than the first width.
void CControlToolBar::FitSelectors() {
    // The casts hold because MakeSelector creates both boxes as CNameBox.
    std::array<CNameBox*, 2> boxes = {static_cast<CNameBox*>(bankSelector_),
                                      static_cast<CNameBox*>(programSelector_)};
    std::array<int, 2> natural{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        FitComboList(*boxes[i]);
        natural[i] = std::max(boxes[i]->NaturalWidth(), selectorWidth);
    }
    // On a vertical toolbar the boxes lie one above the other and do not compete for width, so
    // each takes its natural width up to standingWidth.
    if (orientation() == Qt::Vertical) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setFixedWidth(std::min(natural[i], standingWidth));
        return;
    }
    int others = extensionRoom;
    // Adds up what the other visible items need, each with one layout spacing; the two selectors
    // are left out because their widths are being decided here.
    for (QAction* action : actions()) {
        QWidget* w = widgetForAction(action);
        if (!w || w == bankSelector_ || w == programSelector_ || !action->isVisible()) continue;
        others += w->sizeHint().width() + layout()->spacing();
    }
    // The floor of twice selectorWidth keeps half at 140 or more even when the window is too
    // narrow for everything.
    const int room = std::max(width() - others - 2 * layout()->spacing(), 2 * selectorWidth);
    const int half = room / 2;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int other = natural[1 - i];
        // A box may use what its neighbour leaves if the neighbour needs less than half. With room
        // 500 and natural widths 180 and 400, half is 250: the first is offered 250 and takes 180,
        // the second is offered 500 - 180 = 320 and takes it all. With 400 and 400, each gets 250.
        const int share = other < half ? room - other : half;
        boxes[i]->setFixedWidth(
            std::clamp(natural[i], selectorWidth, std::max(share, selectorWidth)));
    }
}

void CControlToolBar::resizeEvent(QResizeEvent* event) {
    // The base class handles the new size first, then the selectors are divided anew over the
    // resulting width.
    QToolBar::resizeEvent(event);
    FitSelectors();
}

}  // namespace zendari
