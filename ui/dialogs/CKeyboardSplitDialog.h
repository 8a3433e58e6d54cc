// "Define keyboard split": shows its prompt and waits for the next key played
// on the MIDI keyboard on one channel; "Cancel" ends it without a key. The
// audio thread answers the dialog's key-learn request in the held-key map
// (it only stores the key); the dialog reads the answer on a timer, so the
// audio thread never posts, allocates or touches a widget.
// User-interface thread.
#pragma once

#include <QDialog>
#include <optional>

class QTimer;

namespace zendari {

struct HeldKeyMap;

class CKeyboardSplitDialog final : public QDialog {
public:
    // Raises the key-learn request of `channel` (0..15).
    CKeyboardSplitDialog(HeldKeyMap& keys, int channel, const QString& prompt,
                         QWidget* parent = nullptr);
    ~CKeyboardSplitDialog() override;

    // Runs the dialog: the key played, or nothing when it was cancelled.
    static std::optional<int> AskKey(HeldKeyMap& keys, int channel, const QString& prompt,
                                     QWidget* parent);

    std::optional<int> Key() const { return key_; }

    // Withdraws a request that no key has answered.
    void done(int result) override;

private:
    void Poll();

    HeldKeyMap& keys_;
    int channel_;
    std::optional<int> key_;
    QTimer* poll_;
};

}  // namespace zendari
