// Typing a value into a value field on the real window: "2000" into Filter 1's
// cutoff moves the slider to the position whose text is nearest 2000 Hz (from
// the catalogue's formula), the field shows the catalogue's text, and Undo
// takes it back; Enter on the slider opens the field, Escape gives up, a text
// without a value changes nothing. Fields show their units beside bare
// numbers, following the part's modes, and the interval form is explained.
#include <QLabel>
#include <QSlider>
#include <cmath>

#include "ApplyOperations.h"
#include "EditHistory.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

constexpr int filterAmpTab = 4;
constexpr int oscillatorTab = 1;
constexpr int cutoffId = 1052;  // "Filter 1 Cutoff", 0:16
constexpr int cutoffIndex = 16;
constexpr int volumeId = 1283;  // "AMP Volume"
constexpr int osc1CoarseId = 1020;
constexpr int osc1TrackingIndex = 151;
constexpr int amount4Id = 1117;  // "Modulation amount 4"

class TypedValueField : public WindowFilesTest {
protected:
    CValueField& FieldOf(int id) const {
        return *Frame().findChild<CValueField*>(QStringLiteral("value%1").arg(id));
    }
    QSlider& SliderOf(int id) const {
        return *Frame().findChild<QSlider*>(QStringLiteral("ctl%1").arg(id));
    }
    void Type(CValueField& field, const QString& text, Qt::Key end) {
        ASSERT_TRUE(field.IsTyping());
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, end);
    }
};

TEST_F(TypedValueField, TwoThousandGoesToTheCutoffNearest2000Hz) {
    Frame().View().SelectTab(filterAmpTab);
    CValueField& field = FieldOf(cutoffId);
    QSlider& cutoff = SliderOf(cutoffId);
    // 20 * 2^(10 v / 128) Hz at position p = 128 - v.
    int expected = 0;
    const auto hz = [](int p) { return 20.0 * std::exp2(10.0 * (128 - p) / 128.0); };
    for (int p = 0; p <= 128; ++p)
        if (std::abs(hz(p) - 2000.0) < std::abs(hz(expected) - 2000.0)) expected = p;
    ASSERT_NE(cutoff.value(), expected);
    const int start = cutoff.value();

    QTest::mouseDClick(&field, Qt::LeftButton);
    Type(field, QStringLiteral("2000"), Qt::Key_Return);
    EXPECT_FALSE(field.IsTyping());
    EXPECT_EQ(cutoff.value(), expected);
    EXPECT_EQ(E().partTargets[0].F(cutoffIndex), float((128 - expected) / 128.0 + 1e-12));
    EXPECT_EQ(field.text().toStdString(),
              std::string(ParameterTextAt(Data(), 0, spaceSound, cutoffIndex, expected)))
        << "the catalogue's text";

    app->FileCommands().History().Undo();
    EXPECT_EQ(cutoff.value(), start) << "a typed value is an undo step";
}

TEST_F(TypedValueField, EnterOpensTheFieldEscapeAndNonsenseChangeNothing) {
    Frame().View().SelectTab(filterAmpTab);
    CValueField& field = FieldOf(volumeId);
    QSlider& volume = SliderOf(volumeId);
    const int start = volume.value();
    const QString text = field.text();
    volume.setFocus();
    QTest::keyClick(&volume, Qt::Key_Return);
    Type(field, QStringLiteral("-20"), Qt::Key_Escape);
    EXPECT_FALSE(field.IsTyping());
    EXPECT_EQ(volume.value(), start);
    EXPECT_EQ(field.text(), text);
    EXPECT_TRUE(volume.hasFocus()) << "the slider has the keys again";

    QTest::keyClick(&volume, Qt::Key_Enter);
    Type(field, QStringLiteral("loud"), Qt::Key_Return);
    EXPECT_EQ(volume.value(), start);
    EXPECT_EQ(field.text(), text);

    QTest::keyClick(&volume, Qt::Key_Enter);
    Type(field, QStringLiteral("-20 dB"), Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral(" -20 dB"));
}

TEST_F(TypedValueField, UnitsStandBesideBareNumbersAndFollowTheModes) {
    Frame().View().SelectTab(oscillatorTab);
    CValueField& coarse = FieldOf(osc1CoarseId);
    EXPECT_EQ(coarse.Unit(), QStringLiteral("semitones"));
    EXPECT_FALSE(coarse.UnitInBox().isEmpty()) << "whole or short, in the box";
    // Oscillator 1 untracked: its coarse pitch shows a frequency.
    auto* track = dynamic_cast<CParameterControl*>(WidgetAt(spaceSound, osc1TrackingIndex));
    ASSERT_NE(track, nullptr);
    track->SetPosition(0);
    track->Apply();
    RefreshControl(Data(), spaceSound, 153);
    EXPECT_EQ(coarse.Unit(), QStringLiteral("Hz"));

    Frame().View().SelectTab(filterAmpTab);
    EXPECT_EQ(FieldOf(volumeId).Unit(), QString()) << "\" +3 dB\" has its own";
    CValueField& cutoff = FieldOf(cutoffId);
    EXPECT_EQ(cutoff.Unit(), QStringLiteral("Hz"));
    // The text "20480.000000" leaves no room at 800 pixels: the caption names it.
    const auto* caption = cutoff.parentWidget()->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(cutoff.UnitInBox(), QString());
    EXPECT_EQ(caption->text(), QStringLiteral("Cutoff (Hz)"));

    // Velocity to Filter 2 cutoff, the template's fourth slot: a sweep,
    // octaves:semitones:cents.
    Frame().View().SelectTab(oscillatorTab);
    CValueField& amount = FieldOf(amount4Id);
    ASSERT_EQ(amount.text().count(QLatin1Char(':')), 2) << amount.text().toStdString();
    EXPECT_TRUE(amount.FormNote().contains(QStringLiteral("octaves:semitones:cents")));
}

}  // namespace
}  // namespace zendari::test
