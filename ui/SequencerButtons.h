// The special buttons of the sequencer and song pages, bound to no parameter:
// group buttons (a row of which exactly one is on), step buttons (off, on or
// the current step) and the four-state gate button (25, 50, 75, 100). What a
// press changes in the pattern data is the page's handler; the buttons post
// their messages to the main window afterwards. User-interface thread.
#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace zendari {

class CZendariGroupButtons final : public QWidget {
public:
    // `frame` receives the row number as a sequencer and a song message.
    CZendariGroupButtons(int row, int count, QObject* frame, QWidget* parent = nullptr);

    int Row() const { return row_; }
    int Value() const;
    void SetValue(int value);  // shows the value; posts nothing
    // Called with (row, value) when the user presses a button, before the
    // messages are posted.
    void SetChosenHandler(std::function<void(int, int)> handler);
    QAbstractButton* Button(int value) const;

private:
    void Choose(int value);

    int row_;
    QObject* frame_;
    QButtonGroup group_;
    std::function<void(int, int)> chosen_;
};

class CZendariStepButton final : public QAbstractButton {
public:
    CZendariStepButton(int step, QObject* frame, QWidget* parent = nullptr);

    enum class Image { off, on, current };
    Image Shown() const;
    bool IsOn() const { return on_; }
    void SetOn(bool on);
    void SetCurrent(bool current);
    // Called with the step after a press toggled it, before the message.
    void SetToggledHandler(std::function<void(int, bool)> handler);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int step_;
    QObject* frame_;
    bool on_ = false;
    bool current_ = false;
    std::function<void(int, bool)> toggled_;
};

class CZendariGateButton final : public QPushButton {
public:
    explicit CZendariGateButton(QWidget* parent = nullptr);

    int Value() const { return value_; }
    void SetValue(int value);  // 25, 50, 75 or 100; others show as 100
    void SetChangedHandler(std::function<void(int)> handler);

private:
    int value_ = 100;
    std::function<void(int)> changed_;
};

}  // namespace zendari
