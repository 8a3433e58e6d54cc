// The on-screen keyboard below the pages: it plays the part being edited
// (note on and off on the part's MIDI channel) at the velocity set beside
// it. The mouse plays a key (sliding over the keys plays the keys passed),
// and while the strip has the keyboard focus the computer keyboard plays
// two rows: Z S X D C V G B H N J M , L . ; / from the octave's C, and
// Q 2 W 3 E R 5 T 6 Y 7 U I 9 O 0 P [ = ] an octave higher; the arrow keys
// Left and Right (and the strip's buttons) move the octave. Notes still held
// stop when the strip loses the focus or hides. The messages go to the
// sender given, which posts them into the keyboard's own MIDI inlet (the
// audio thread moves them into the event queue with the other inputs).
// User-interface thread.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QSpinBox;
class QToolButton;

namespace zendari {

struct SoundData;

class CKeyboardStrip final : public QWidget {
public:
    static constexpr int lowestBase = 12;   // C0
    static constexpr int highestBase = 96;  // C7
    static constexpr int defaultBase = 48;  // C3

    CKeyboardStrip(const SoundData& soundData, QWidget* parent = nullptr);
    ~CKeyboardStrip() override;

    // Where the short messages (status | key << 8 | velocity << 16) go;
    // without a sender the strip plays nothing.
    void SetSender(std::function<void(uint32_t message)> send) { send_ = std::move(send); }

    int Velocity() const;
    void SetVelocity(int velocity);
    // The C the computer keyboard's lower row starts at.
    int Octave() const { return base_; }
    void SetOctave(int base);
    // The keys shown, lowest and highest.
    int LowestKey() const;
    int HighestKey() const;
    // Where key `key` lies on the strip, for the mouse (widget coordinates).
    QPoint KeyCentre(int key) const;

    void PlayKey(int key);
    void ReleaseKey(int key);
    void ReleaseAll();
    bool IsHeld(int key) const { return key >= 0 && key < 128 && held_[key] >= 0; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Keys;
    // The key a computer key plays, or -1.
    int KeyFor(const QKeyEvent& event) const;

    const SoundData& data_;
    Keys* keys_ = nullptr;
    QSpinBox* velocity_ = nullptr;
    QToolButton* down_ = nullptr;
    QToolButton* up_ = nullptr;
    std::function<void(uint32_t)> send_;
    int base_ = defaultBase;
    std::array<int, 128> held_{};  // the channel a held key sounds on, or -1
};

}  // namespace zendari
