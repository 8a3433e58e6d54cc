// The one way the program tells the user something: a message box with a
// fixed caption and text ("MIDI input error", "Audio outport error", ...)
// that opens without holding up the code that reports it, and the same line
// on the terminal. An observer, when one is set (the tests), receives the
// message instead of the box. User-interface thread.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zendari {

enum class MessageIcon { information, warning, error };

struct UserMessage {
    QString caption;
    QString text;
    QString detail;  // what went wrong, when known; may be empty
    MessageIcon icon = MessageIcon::error;
};

class UserMessenger {
public:
    using Observer = std::function<void(const UserMessage&)>;

    // Message boxes are children of `parent` (the main window).
    void SetParent(QWidget* parent) { parent_ = parent; }
    // With an observer no box opens.
    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    void Tell(const UserMessage& message) const;

private:
    QWidget* parent_ = nullptr;
    Observer observer_;
};

}  // namespace zendari
