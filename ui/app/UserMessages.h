// The one way the program tells the user something: a message box with a
// fixed caption and text ("MIDI input error", "Audio outport error", ...)
// that opens without holding up the code that reports it, and the same line
// on the terminal. An observer, when one is set (the tests), receives the
// message instead of the box. News that is no error goes to the status line
// instead. What the devices say at one occasion comes as one box, which
// takes the place of an earlier device box still open, so that device news
// (a server gone, then back) never piles up. While held (start-up, before the
// window shows) messages wait. User-interface thread.
#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class QMessageBox;
class QWidget;

namespace zendari {

enum class MessageIcon { information, warning, error };

struct UserMessage {
    QString caption;
    QString text;
    QString detail;  // what went wrong, when known; may be empty
    MessageIcon icon = MessageIcon::error;
    bool statusOnly = false;  // shown on the status line, not in a box
    bool news = false;        // device news: closes the previous news box still open
};

class UserMessenger {
public:
    using Observer = std::function<void(const UserMessage&)>;

    // Message boxes are children of `parent` (the main window).
    void SetParent(QWidget* parent) { parent_ = parent; }
    // With an observer no box opens.
    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    // Where status-only messages go (the main window's status bar).
    void SetStatusLine(std::function<void(const QString&)> show) { statusLine_ = std::move(show); }
    void Tell(const UserMessage& message) const;
    // Tells a message only the first time (same caption, text and detail):
    // news that would otherwise repeat at every occasion.
    void TellOnce(const UserMessage& message);
    // What the devices said at one occasion: the status-only messages on
    // the status line, the others as one news message (the first's caption
    // and text, every further one a line of the detail, the gravest icon).
    void TellNews(const std::vector<UserMessage>& messages) const;
    // Messages told while held are printed at once and shown on Release, in
    // the order they came.
    void Hold() { holding_ = true; }
    void Release();

private:
    void Deliver(const UserMessage& message) const;
    void Show(const UserMessage& message) const;

    QWidget* parent_ = nullptr;
    bool holding_ = false;
    mutable std::vector<UserMessage> held_;  // told while holding
    QSet<QString> toldOnce_;                 // the messages TellOnce has told
    Observer observer_;
    std::function<void(const QString&)> statusLine_;
    mutable QPointer<QMessageBox> newsBox_;  // the latest news box, while open
};

}  // namespace zendari
