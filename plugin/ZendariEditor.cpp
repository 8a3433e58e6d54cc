// The plug-in's editor as the framework (DPF) sees it: an external window
// whose contents are the `zendari` program in its editor mode, a process of
// its own embedded into the host's window. What the user moves there comes
// back as host parameter changes (setParameterValue: the host records them
// and hands them to the plug-in's audio side through its own queues); what
// the host sets goes to the editor. Nothing of Qt is loaded into the host.
// The host's user-interface thread.
//
// Values that move inside the instrument (a MIDI controller, a program
// change, the 8D morph) are read from the instance itself at each idle (its
// host values, atomics any thread may read), so they reach the editor in any
// host. The instance's whole state (every part, the patterns, the song) goes
// to the editor when it opens and again after the host restored a state,
// chose a preset or a MIDI program change loaded a program into any part
// (the instance's worker counts those loads too), so its pages show what
// the instance plays. What the user
// edits there that has no host parameter (other parts' sounds, the part
// being edited, patterns and song) is applied to the instance here.
#include "DistrhoPlugin.hpp"
#include "DistrhoUI.hpp"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>

#include <chrono>
#include <vector>

#include "EditorEdits.h"
#include "EditorProcess.h"
#include "HostParameters.h"
#include "PluginInstanceAccess.h"
#include "PluginInstrument.h"
#include "SequencerStorage.h"

START_NAMESPACE_DISTRHO

namespace {

using namespace zendari;

// How long the host waits for the editor's window when it embeds it.
constexpr int windowWaitMilliseconds = 10000;

// ZENDARI_EDITOR_PROGRAM names another editor program (a developer's
// build); else it is found beside the module.
std::filesystem::path EditorProgram(const std::filesystem::path& module) {
    if (const char* named = std::getenv("ZENDARI_EDITOR_PROGRAM"); named && *named) return named;
    return EditorProgramFor(module);
}

std::filesystem::path ThisModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ThisModule), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

// The instance's value of a parameter as its host would read it: the
// plug-in's own getParameterValue (protected in Plugin, reached through a
// member pointer named from a class derived from it; never instantiated).
struct InstanceValues : Plugin {
    static float Read(const Plugin& plugin, uint32_t id) {
        return (plugin.*(&InstanceValues::getParameterValue))(id);
    }
};

// A value from the editor or the host reaches the instance only when the
// host hands it over (LV2: in its next block); until then (or this long) the
// instance's old value is not sent to the editor.
constexpr auto editHandOver = std::chrono::milliseconds(500);

PluginInstrument* InstrumentOf(const Plugin* instance) {
    auto* access = dynamic_cast<PluginInstanceAccess*>(const_cast<Plugin*>(instance));
    return access ? access->InstanceInstrument() : nullptr;
}

class ZendariEditor : public UI {
public:
    ZendariEditor()
        : UI(DISTRHO_UI_DEFAULT_WIDTH, DISTRHO_UI_DEFAULT_HEIGHT),
          instance_(static_cast<const Plugin*>(getPluginInstancePointer())),
          instrument_(InstrumentOf(instance_)),
          told_(HostParameterList().size(), 0.0f),
          waiting_(told_.size()) {
        for (uint32_t id = 0; instance_ && id < told_.size(); ++id)
            told_[id] = InstanceValues::Read(*instance_, id);
        Start(getScaleFactor());
    }

    ~ZendariEditor() override {
        StopEditorProcess(editor_);
        if (display_) {
            XDestroyWindow(display_, placeholder_);
            XCloseDisplay(display_);
        }
    }

    uintptr_t getNativeWindowHandle() const noexcept override {
        return static_cast<uintptr_t>(window_);
    }

    bool isRunning() const override { return EditorProcessRunning(editor_); }

protected:
    void parameterChanged(uint32_t id, float value) override {
        if (id < told_.size()) {
            told_[id] = value;
            waiting_[id] = std::chrono::steady_clock::now();
        }
        SendToEditor(editor_, EditorSetLine(id, value));
    }

    // The host's preset choice comes as the parameters it changed; the
    // whole instrument's state belongs to the plug-in alone.
    void programLoaded(uint32_t) override {}
    void stateChanged(const char*, const char*) override {}

    // The host resized the editor (CLAP set_size, VST3): the editor follows.
    // Its own size, once told to the host, comes back here too and is not
    // sent again.
    void sizeChanged(uint width, uint height) override {
        UI::sizeChanged(width, height);
        if (width == shownWidth_ && height == shownHeight_) return;
        shownWidth_ = width;
        shownHeight_ = height;
        SendToEditor(editor_, EditorSizeLine(static_cast<int>(width), static_cast<int>(height)));
    }

    void uiIdle() override {
        std::vector<EditorMessage> received;
        ExchangeWithEditor(editor_, received);
        Handle(received);
        if (instrument_ && instrument_->loads.load(std::memory_order_acquire) != loadsSent_)
            SendState();
        SendMovedValues();
    }

    // The host's new scale (CLAP set_scale). Qt takes its scale once, as the
    // program starts: the editor starts again at the new one, from the
    // instance's state, in the same parent window.
    void uiScaleFactorChanged(double scale) override {
        if (!(scale > 0.0) || scale == scale_ || !EditorProcessRunning(editor_)) return;
        // What the user did last in the old editor is not lost.
        std::vector<EditorMessage> received;
        ExchangeWithEditor(editor_, received);
        Handle(received);
        StopEditorProcess(editor_);
        window_ = 0;
        Start(scale);
    }

private:
    // Starts the editor program at `scale` (1 or 0: the desktop's own); the
    // host gets an empty window when it cannot start or shows no window.
    void Start(double scale) {
        scale_ = scale;
        const std::filesystem::path program = EditorProgram(ThisModule());
        if (program.empty()) {
            d_stderr("Zendari: the editor program (zendari) was not found beside the plug-in");
            ShowNoEditor();
            return;
        }
        if (!StartEditorProcess(editor_, program, getParentWindowHandle(), scale)) {
            d_stderr("Zendari: the editor program %s could not be started", program.c_str());
            ShowNoEditor();
            return;
        }
        // The editor starts in step with the instance, whatever the host
        // sends: its state, then the host values not yet applied to it.
        SendState();
        for (uint32_t id = 0; instance_ && id < told_.size(); ++id)
            SendToEditor(editor_, EditorSetLine(id, told_[id]));
        std::vector<EditorMessage> early;
        window_ = WaitForEditorWindow(editor_, windowWaitMilliseconds, early);
        Handle(early);
        if (window_ == 0) {
            d_stderr("Zendari: the editor program %s showed no window", program.c_str());
            StopEditorProcess(editor_);
            ShowNoEditor();
        }
    }

    // Without an editor the host still gets a window to embed (an empty
    // one): a host given none may end on the X error.
    void ShowNoEditor() {
        const uintptr_t parent = getParentWindowHandle();
        if (parent == 0 || !(display_ = XOpenDisplay(nullptr))) return;
        placeholder_ = XCreateSimpleWindow(display_, static_cast<::Window>(parent), 0, 0, getWidth(),
                                           getHeight(), 0, 0, 0x808080);
        XMapWindow(display_, placeholder_);
        // The host uses the window through its own connection at once: the
        // server must have made it first.
        XSync(display_, False);
        window_ = placeholder_;
    }

    void SendState() {
        if (!instrument_) return;
        loadsSent_ = instrument_->loads.load(std::memory_order_acquire);
        SendToEditor(editor_, EditorStateLine(SavePluginState(*instrument_)));
    }

    void SendMovedValues() {
        if (!instance_) return;
        const auto now = std::chrono::steady_clock::now();
        for (uint32_t id = 0; id < told_.size(); ++id) {
            const float value = InstanceValues::Read(*instance_, id);
            if (value == told_[id]) {
                waiting_[id] = {};
                continue;
            }
            if (waiting_[id] != std::chrono::steady_clock::time_point{} && now < waiting_[id] + editHandOver)
                continue;
            waiting_[id] = {};
            told_[id] = value;
            SendToEditor(editor_, EditorSetLine(id, value));
        }
    }

    void Handle(const std::vector<EditorMessage>& messages) {
        for (const EditorMessage& m : messages) {
            switch (m.kind) {
                case EditorMessage::Kind::set:
                    if (m.id >= told_.size()) break;
                    told_[m.id] = static_cast<float>(m.value);
                    waiting_[m.id] = std::chrono::steady_clock::now();
                    // Told to the host as the user's edit: a gesture of one step.
                    editParameter(m.id, true);
                    setParameterValue(m.id, static_cast<float>(m.value));
                    editParameter(m.id, false);
                    break;
                case EditorMessage::Kind::size:
                    shownWidth_ = static_cast<uint>(m.width);
                    shownHeight_ = static_cast<uint>(m.height);
                    setSize(shownWidth_, shownHeight_);
                    break;
                case EditorMessage::Kind::window:
                    window_ = m.window;
                    break;
                case EditorMessage::Kind::note:
                    // Into the plug-in's MIDI input as the framework carries
                    // a UI's notes (LV2: the host's event port; CLAP: a ring
                    // buffer the audio thread reads).
                    sendNote(static_cast<uint8_t>(m.channel), static_cast<uint8_t>(m.key),
                             static_cast<uint8_t>(m.velocity));
                    break;
                // What no host parameter carries: into the instance here, on
                // the host's main thread, with its sound data taken.
                case EditorMessage::Kind::sound:
                    if (instrument_) ApplyEditorSound(*instrument_, m.part, static_cast<int>(m.id), m.position);
                    break;
                case EditorMessage::Kind::part:
                    if (instrument_) SwitchPluginPart(*instrument_, m.part);
                    break;
                case EditorMessage::Kind::sequencer:
                    if (!instrument_) break;
                    if (const auto bytes = UnpackBytes(m.text, sequencerStorageBytes))
                        ApplyEditorSequencer(*instrument_, *bytes);
                    break;
                case EditorMessage::Kind::state:
                    // A project the user opened in the editor: the editor
                    // has it already, and is not sent it back.
                    if (!instrument_) break;
                    LoadPluginState(*instrument_, m.text);
                    loadsSent_ = instrument_->loads.load(std::memory_order_acquire);
                    break;
            }
        }
    }

    const Plugin* instance_;  // the instance this editor belongs to
    PluginInstrument* instrument_;  // its instrument (null: a dummy instance)
    uint32_t loadsSent_ = 0;        // its load count when its state was last sent
    std::vector<float> told_;  // per parameter: the value the editor has
    // Per parameter: when the editor or host last set it (zero: not waiting).
    std::vector<std::chrono::steady_clock::time_point> waiting_;
    mutable EditorProcess editor_;
    uint64_t window_ = 0;
    Display* display_ = nullptr;  // the empty window's, when there is no editor
    ::Window placeholder_ = 0;
    double scale_ = 0.0;   // the scale the editor was started at
    uint shownWidth_ = 0;  // the editor's size as it last told or was told
    uint shownHeight_ = 0;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZendariEditor)
};

}  // namespace

UI* createUI() {
    return new ZendariEditor();
}

END_NAMESPACE_DISTRHO
