// Texts longer than their box: drawn cut with "..." at the end instead of
// cut off, while the widget's own text stays whole (its tooltip shows it).
// For read-only line edits (the menu fields, the 8D label fields while not
// edited), combo boxes (the selectors, the toolbar's bank and program
// boxes) and labels. User-interface thread.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QStyleOptionComboBox;
class QStyleOptionFrame;

namespace zendari {

// Where a line edit draws its text: inside its frame and text margins,
// left of its trailing action (the menu fields' drop-down mark) when it
// has one shown.
QRect LineEditTextRect(const QLineEdit& edit, const QStyleOptionFrame& option, bool trailingAction);
// Whether the whole text fits `rect` in the widget's font.
bool TextFits(const QWidget& widget, const QString& text, const QRect& rect);
// Draws the line edit's frame and its text cut to `rect`.
void PaintElidedLineEdit(QLineEdit& edit, const QStyleOptionFrame& option, const QRect& rect);

// Whether the combo box's current text is too long for its field; the
// painting with the text cut when it is (false: it fits, nothing painted,
// the box paints itself).
bool ComboTextElided(const QComboBox& box, const QStyleOptionComboBox& option);
bool PaintElidedComboBox(QComboBox& box, QStyleOptionComboBox& option);
// The list opens at least as wide as its longest entry (within the screen).
void FitComboList(QComboBox& box);

// A label that shows as much of its text as fits, on up to `lines` lines
// broken between words, and the whole in its tooltip when it is cut.
class CElidedLabel final : public QLabel {
public:
    explicit CElidedLabel(QWidget* parent = nullptr, int lines = 1);
    void SetFullText(const QString& text);
    const QString& FullText() const { return full_; }
    bool IsElided() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lines shown in `width`.
    QStringList Lines(int width) const;

    QString full_;
    int lines_;
};

}  // namespace zendari
