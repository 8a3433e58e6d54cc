// The special buttons of the sequencer and song pages, bound to no parameter:
// group buttons (a row of which exactly one is on), step buttons (normal, the
// step playing now, or beyond the row's length), the four-state gate button
// (25, 50, 75, 100) and the transport buttons with their running images.
// What a press changes in the pattern data is the page's handler; the buttons
// post their messages to the main window afterwards. User-interface thread.
#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>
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

// A step lamp captioned "01".."16". Pressing it does not change its image:
// the page redraws the row from the data (the press sets the row's length).
class CZendariStepButton final : public QAbstractButton {
public:
    CZendariStepButton(int step, QObject* frame, QWidget* parent = nullptr);

    enum class Image { normal, current, disabled };
    Image Shown() const { return image_; }
    void Show(Image image);
    // Called with the step (0..15) when pressed, before the message.
    void SetPressedHandler(std::function<void(int)> handler);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int step_;
    QObject* frame_;
    Image image_ = Image::normal;
    std::function<void(int)> pressed_;
};

// Starts at 25 %, so the first press gives 50 %.
class CZendariGateButton final : public QPushButton {
public:
    explicit CZendariGateButton(QWidget* parent = nullptr);

    int Value() const { return value_; }
    void SetValue(int value);  // 25, 50, 75 or 100; others show as 100
    // Called with the new value after a press.
    void SetChangedHandler(std::function<void(int)> handler);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int value_ = 25;
    std::function<void(int)> changed_;
};

// Start or stop of the pattern or the song: its image tells whether the
// sequencer runs in the button's mode.
class CZendariTransportButton final : public QToolButton {
public:
    CZendariTransportButton(const QString& stoppedImage, const QString& runningImage,
                            QWidget* parent = nullptr);

    bool ShowsRunning() const { return running_; }
    void ShowRunning(bool running);

private:
    QIcon stopped_;
    QIcon runningImage_;
    bool running_ = false;
};

enum class TransportKind { start, stop };
// A "Start" or "Stop" button with its images, named by its control id.
CZendariTransportButton* CreateTransportButton(TransportKind kind, int id, const QString& tip,
                                               QWidget* parent);

}  // namespace zendari
