// The private messages of the user interface as posted Qt events: other
// threads and the controls post them (QCoreApplication::postEvent, safe from
// any thread) to a control, the view or the main window, and the receiver
// handles them on the user-interface thread in the order they were posted.
// The numbers keep the offsets of the window messages they stand for.
#pragma once

#include <QEvent>
#include <QString>
#include <cstdint>

#include "LiveLevels.h"

namespace zendari {

enum class UiMessage : int {
    voicesLoad = QEvent::User + 10,        // main window: voice limit and load
    programSync = QEvent::User + 11,       // main window: program synchronisation
    stepDisplay = QEvent::User + 12,       // main window: sequencer step display
    sequencerValue = QEvent::User + 13,    // main window, for the sequencer page
    sequencerRefresh = QEvent::User + 14,  // main window: full sequencer refresh
    externalValue = QEvent::User + 15,     // control: a position from outside
    songValue = QEvent::User + 16,         // main window, for the song page
    liveDisplays = QEvent::User + 17,      // view: the levels of a monitor pass
    audioPoll = QEvent::User + 18,         // main window: look at the output path, show its news
    userNotice = QEvent::User + 19,        // main window: a problem another thread met
};

constexpr QEvent::Type EventType(UiMessage message) {
    return static_cast<QEvent::Type>(static_cast<int>(message));
}

// A message with one number (a position, a row, a value).
class ValueEvent final : public QEvent {
public:
    ValueEvent(UiMessage message, int value) : QEvent(EventType(message)), value_(value) {}
    int Value() const { return value_; }

private:
    int value_;
};

// The voice limit and the reported processor load in percent.
class VoicesLoadEvent final : public QEvent {
public:
    VoicesLoadEvent(int voiceLimit, double loadPercent)
        : QEvent(EventType(UiMessage::voicesLoad)),
          voiceLimit_(voiceLimit),
          loadPercent_(loadPercent) {}
    int VoiceLimit() const { return voiceLimit_; }
    double LoadPercent() const { return loadPercent_; }

private:
    int voiceLimit_;
    double loadPercent_;
};

// Program synchronisation: 0 after a selector choice, or 1 with a MIDI
// program change packed as part << 16 | bank << 8 | program.
class ProgramSyncEvent final : public QEvent {
public:
    ProgramSyncEvent(int kind, uint32_t request)
        : QEvent(EventType(UiMessage::programSync)), kind_(kind), request_(request) {}
    int Kind() const { return kind_; }
    uint32_t Request() const { return request_; }

private:
    int kind_;
    uint32_t request_;
};

// A text for the user from a thread that may not show it itself: a problem
// in a box, or news for the status line.
class NoticeEvent final : public QEvent {
public:
    explicit NoticeEvent(QString text, bool statusLine = false)
        : QEvent(EventType(UiMessage::userNotice)),
          text_(std::move(text)),
          statusLine_(statusLine) {}
    const QString& Text() const { return text_; }
    bool StatusLine() const { return statusLine_; }

private:
    QString text_;
    bool statusLine_;
};

// The level peaks a monitor pass took from the engine.
class LiveDisplayEvent final : public QEvent {
public:
    explicit LiveDisplayEvent(const LiveLevels& levels)
        : QEvent(EventType(UiMessage::liveDisplays)), levels_(levels) {}
    const LiveLevels& Levels() const { return levels_; }

private:
    LiveLevels levels_;
};

}  // namespace zendari
