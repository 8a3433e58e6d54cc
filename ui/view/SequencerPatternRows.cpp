// The pattern-selector rows. Banks are shown by their letters, the way the
// song list names them.
#include "SequencerPatternRows.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>

#include "SequencerButtons.h"
#include "SequencerData.h"
#include "SoundData.h"

namespace zendari {

namespace {

// Builds rows of buttons that choose a pattern's group, bank, number or measure, and reads the
// chosen values back. A press stores the choice through SelectPattern first and then hands the
// caller's handler the flag it returned, so the handler already finds the new selection in the
// data. SelectedValue reads the edited part's stored choice, while PatternValue splits a packed
// pattern code. Values count from 0 throughout; captions and tips turn them into 1, 2, 3 or A, B,
// C.
QString Caption(PatternSelector what, int value) {
    if (what == PatternSelector::bank) return QString(QChar(u'A' + value));
    return QString::number(value + 1);
}

QString TipFor(PatternSelector what, int value) {
    switch (what) {
        case PatternSelector::group:
            return QStringLiteral("Pattern group %1").arg(Caption(what, value));
        case PatternSelector::bank:
            return QStringLiteral("Pattern bank %1").arg(Caption(what, value));
        case PatternSelector::number:
            return QStringLiteral("Pattern %1").arg(Caption(what, value));
        case PatternSelector::measure:
            break;
    }
    return QStringLiteral("Measure %1").arg(Caption(what, value));
}

}  // namespace

PatternRows AddPatternRows(QGridLayout& grid, int firstRow, std::span<const PatternRowSpec> specs,
                           CaptionPlace captions, const ControlContext& context,
                           PatternChosen chosen) {
    PatternRows added{{}, firstRow};
    QWidget* parent = grid.parentWidget();
    const bool above = captions == CaptionPlace::above;
    for (const PatternRowSpec& spec : specs) {
        auto* caption = new QLabel(QString::fromUtf8(spec.caption), parent);
        grid.addWidget(caption, added.nextRow, 0);
        // A caption above takes a grid row of its own. Three specs from row 0 put captions on rows
        // 0, 2 and 4 and buttons on 1, 3 and 5, leaving nextRow at 6.
        if (above) ++added.nextRow;
        auto* buttons = new CZendariGroupButtons(
            static_cast<int>(spec.what), static_cast<int>(spec.ids.size()), context.frame, parent);
        for (int v = 0; v < static_cast<int>(spec.ids.size()); ++v) {
            QAbstractButton* button = buttons->Button(v);
            button->setObjectName(QStringLiteral("ctl%1").arg(spec.ids[v]));
            button->setText(Caption(spec.what, v));
            button->setToolTip(TipFor(spec.what, v));
            // Narrower than a tool button's own width, so that eight fit
            // beside the sixteen step columns' strip.
            button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("8")) +
                                    10);
        }
        SoundData* data = context.data;
        // The handler outlives this call, so it copies the selector, the caller's function and the
        // data pointer instead of referring to spec or context. The sound data must live as long
        // as the buttons.
        buttons->SetChosenHandler([data, what = spec.what, chosen](int, int value) {
            const bool changed = SelectPattern(*data, what, value);
            if (chosen) chosen(what, value, changed);
        });
        grid.addWidget(buttons, added.nextRow++, above ? 0 : 1, 1, above ? 2 : 1);
        added.rows.push_back(buttons);
    }
    // The buttons take the spare width, not their captions.
    grid.setColumnStretch(0, 0);
    grid.setColumnStretch(1, 1);
    return added;
}

int SelectedValue(const SoundData& data, PatternSelector what) {
    const PartSequence& ps = data.synth->sequencerData.parts[data.editedPart];
    switch (what) {
        case PatternSelector::group:
            return SharedLoad(ps.group);
        case PatternSelector::bank:
            return SharedLoad(ps.bank);
        case PatternSelector::number:
            return SharedLoad(ps.number);
        case PatternSelector::measure:
            break;
    }
    return SharedLoad(ps.measure);
}

// The code packs group * 256 + bank * 32 + number * 4 + measure. Code 301 gives group 301 / 256 =
// 1, bank 45 / 32 = 1, number 13 / 4 = 3 and measure 301 % 4 = 1, shown as group 2, bank B,
// pattern 4, measure 2.
int PatternValue(int32_t code, PatternSelector what) {
    switch (what) {
        case PatternSelector::group:
            return code / 256;
        case PatternSelector::bank:
            return code % 256 / 32;
        case PatternSelector::number:
            return code % 32 / 4;
        case PatternSelector::measure:
            break;
    }
    return code % measuresPerPattern;
}

}  // namespace zendari
