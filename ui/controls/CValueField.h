// The text box beside a control that shows its value text, exactly as the
// catalogue forms it (a text too long for the box shows its end). After a
// bare number it draws the number's unit ("Hz", "s", "semitones";
// shortened to "st", "ct" where the box is narrow; where even that leaves
// the number no room, the control's caption names the unit), and its
// tooltip says what a text of its own form means (octaves:semitones:cents).
// A value can be typed into it in the units it shows: a double click (or
// Enter on its control) opens it for typing, Enter takes the value, Escape
// or leaving the box gives up; afterwards the box shows the catalogue's text
// of the position the value went to. User-interface thread.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>
#include <string_view>

#include "ControlRegistry.h"

class QLabel;

namespace zendari {

// How a value text is shown beside its number.
struct ValueLook {
    QString unit;      // after a bare number; empty: none
    QString formNote;  // what the text's form means; empty: nothing to say
};

class CValueField final : public QLineEdit, public ValueField {
public:
    explicit CValueField(QWidget* parent = nullptr);
    void ShowText(std::string_view text) override;

    // Where the unit and the form's note of a text come from.
    void SetLook(std::function<ValueLook(std::string_view text)> look);
    // The caption above the control, which names the unit when the box
    // has no room for it.
    void SetCaption(QLabel* caption);
    // The typed text, when Enter takes it.
    void SetTypedHandler(std::function<void(const QString& typed)> typed);
    void StartTyping();
    bool IsTyping() const { return typing_; }
    // The unit drawn now, whole, and the note of the text shown.
    const QString& Unit() const { return look_.unit; }
    // The unit as drawn in the box now (whole or short), or empty.
    QString UnitInBox() const;
    const QString& FormNote() const { return look_.formNote; }

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StopTyping();
    void FitUnit();

    std::string shown_;  // the catalogue's text, shown again after typing
    std::function<ValueLook(std::string_view)> lookOf_;
    std::function<void(const QString&)> typed_;
    ValueLook look_;
    bool typing_ = false;
    QWidget* returnFocus_ = nullptr;
    QLabel* caption_ = nullptr;
    QString captionText_;
};

}  // namespace zendari
