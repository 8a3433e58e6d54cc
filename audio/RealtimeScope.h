// Observers of the real-time callbacks: called when an audio callback (the
// JACK or ALSA callback, the stream path's timer) or a MIDI input callback
// begins and ends its work, on that thread. Empty in normal use; the
// allocation-counting test uses it to count heap allocations inside them.
#pragma once

namespace zendari {

struct RealtimeScope {
    void (*enter)(void* context) = nullptr;
    void (*leave)(void* context) = nullptr;
    void* context = nullptr;
};

// Calls `enter` at construction and `leave` at destruction, when set.
class RealtimeScopeGuard {
public:
    explicit RealtimeScopeGuard(const RealtimeScope* scope) : scope_(scope) {
        if (scope_ && scope_->enter) scope_->enter(scope_->context);
    }
    ~RealtimeScopeGuard() {
        if (scope_ && scope_->leave) scope_->leave(scope_->context);
    }
    RealtimeScopeGuard(const RealtimeScopeGuard&) = delete;
    RealtimeScopeGuard& operator=(const RealtimeScopeGuard&) = delete;

private:
    const RealtimeScope* scope_;
};

}  // namespace zendari
