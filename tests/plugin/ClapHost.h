// A small CLAP host on the CLAP headers that DPF carries, for the tests:
// loads the build tree's zendari.clap, makes an instance through the plug-in
// factory, activates it at a rate, processes blocks with note, MIDI and
// parameter events and a transport, collects the events the plug-in sends
// back, and saves and loads its state through the state extension. It
// offers the gui and timer-support extensions an editor needs, the timers
// run when the test says.
#pragma once

#include <dlfcn.h>

#include <clap/entry.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/timer-support.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>
#include <clap/process.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "PluginTestSupport.h"

namespace zendari::test {

// ClapHost passes this to create_plugin, so it has to equal the id in the module's descriptor
// exactly.
constexpr const char* zendariClapId = "org.zendari.zendari";

// The module, loaded once per test program.
class ClapModule {
public:
    // The order is fixed: CLAP allows no other call on the entry before init, so the factory is
    // fetched last. RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test,
    // and RTLD_LOCAL keeps the module's symbols out of the lookups of other libraries.
    explicit ClapModule(const std::string& path) {
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error(dlerror());
        entry_ = static_cast<const clap_plugin_entry_t*>(dlsym(handle_, "clap_entry"));
        if (!entry_ || !entry_->init(path.c_str())) throw std::runtime_error("clap_entry failed");
        factory_ = static_cast<const clap_plugin_factory_t*>(entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
    }
    // Runs only after a constructor that did not throw, so both pointers are set. The code of
    // deinit lies in the library and must run before dlclose; every instance has to be destroyed
    // before that.
    ~ClapModule() {
        entry_->deinit();
        dlclose(handle_);
    }
    // A copy would call deinit and dlclose a second time on the same handle.
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;
    const clap_plugin_factory_t* factory() const { return factory_; }

private:
    void* handle_ = nullptr;
    const clap_plugin_entry_t* entry_ = nullptr;
    const clap_plugin_factory_t* factory_ = nullptr;
};

#ifdef ZENDARI_CLAP_MODULE
// The build tree's module, loaded once per test program, the user's data
// folder kept out.
inline const ClapModule& BuildTreeClapModule() {
    UseNoUserDataFolder();
    // The pointer is never deleted, so no static destructor unloads the module at exit and the
    // factory stays valid for the whole program.
    static auto* module = new ClapModule(ZENDARI_CLAP_MODULE);
    return *module;
}
#endif

// One event of a block: a note, a MIDI message or a parameter value.
struct ClapEvent {
    // The same offset as in the event's header. The plug-in sees only the header, so both have to
    // change together, as Render's move does.
    uint32_t frame = 0;
    std::variant<clap_event_note_t, clap_event_midi_t, clap_event_param_value_t> event;
};

// The default velocity is MIDI's 100 in CLAP's range of 0 to 1, about 0.787.
inline ClapEvent ClapNote(uint32_t frame, bool on, int key, double velocity = 100.0 / 127.0,
                          int channel = 0) {
    clap_event_note_t n{};
    // The size is that of the whole event, not of the header: the receiver learns from it how far
    // it may read.
    n.header = {sizeof n, frame, CLAP_CORE_EVENT_SPACE_ID,
                uint16_t(on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF), 0};
    // No note id is given, so the note is matched by its port, channel and key.
    n.note_id = -1;
    n.port_index = 0;
    n.channel = int16_t(channel);
    n.key = int16_t(key);
    n.velocity = velocity;
    return {frame, n};
}
inline ClapEvent ClapMidi(uint32_t frame, const TimedMidi& m) {
    clap_event_midi_t e{};
    e.header = {sizeof e, frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0};
    // Three bytes are all a CLAP MIDI event holds; the port stays 0 from the initialisation.
    std::memcpy(e.data, m.data, 3);
    return {frame, e};
}
inline ClapEvent ClapParam(uint32_t frame, clap_id id, double value) {
    clap_event_param_value_t p{};
    p.header = {sizeof p, frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    p.param_id = id;
    // With -1 in these four fields the value holds for the whole instrument; zeros would aim it at
    // key 0 of channel 0. The cookie stays null, which CLAP allows, and the parameter is found by
    // its id.
    p.note_id = -1;
    p.port_index = -1;
    p.channel = -1;
    p.key = -1;
    p.value = value;
    return {frame, p};
}

// The host's transport for a block.
struct ClapTransport {
    bool playing = false;
    double bpm = 120.0;
    double beats = 0.0;  // song position in quarter notes at the block's start
    // Only the upper number of the time signature; Process sets the lower one to 4.
    uint16_t beatsPerBar = 4;
};

// One plug-in instance, active and processing from the end of the constructor to the destructor.
// All calls run in the caller's thread, which is both main and audio thread to the plug-in. The
// module must outlive the host.
class ClapHost {
public:
    ClapHost(const ClapModule& module, double rate, uint32_t maxBlock) : rate_(rate) {
        host_.clap_version = CLAP_VERSION;
        // The callbacks are lambdas without captures, as C function pointers must be, and find
        // their object through this pointer.
        host_.host_data = this;
        host_.name = "zendari-test-host";
        host_.vendor = "Zendari";
        host_.url = "";
        host_.version = "1";
        // Ids are compared as text, since the plug-in's string constants have other addresses than
        // the host's. Extensions not listed here get null, the CLAP answer for unsupported.
        host_.get_extension = [](const clap_host_t* h, const char* id) -> const void* {
            // DPF's CLAP wrapper reports latency changes without asking.
            auto* self = static_cast<ClapHost*>(h->host_data);
            if (std::string(id) == CLAP_EXT_LATENCY) return &self->latencyHost_;
            if (std::string(id) == CLAP_EXT_GUI) return &self->guiHost_;
            if (std::string(id) == CLAP_EXT_TIMER_SUPPORT) return &self->timerHost_;
            return nullptr;
        };
        // Requests are not acted on; a test that wants a restart calls Reactivate itself.
        host_.request_restart = [](const clap_host_t*) {};
        host_.request_process = [](const clap_host_t*) {};
        host_.request_callback = [](const clap_host_t*) {};
        plugin_ = module.factory()->create_plugin(module.factory(), &host_, zendariClapId);
        // init has to succeed before get_extension may be called.
        if (!plugin_ || !plugin_->init(plugin_)) throw std::runtime_error("no CLAP instance");
        params_ = static_cast<const clap_plugin_params_t*>(plugin_->get_extension(plugin_, CLAP_EXT_PARAMS));
        state_ = static_cast<const clap_plugin_state_t*>(plugin_->get_extension(plugin_, CLAP_EXT_STATE));
        // Promises blocks of 1 to maxBlock frames, so a block given to Process or Render must not
        // be larger.
        if (!plugin_->activate(plugin_, rate, 1, maxBlock)) throw std::runtime_error("not activated");
        plugin_->start_processing(plugin_);
    }
    // Takes the constructor's steps back in reverse; CLAP wants an instance deactivated before it
    // is destroyed.
    ~ClapHost() {
        plugin_->stop_processing(plugin_);
        plugin_->deactivate(plugin_);
        plugin_->destroy(plugin_);
    }
    ClapHost(const ClapHost&) = delete;
    ClapHost& operator=(const ClapHost&) = delete;

    // As a host does when its rate or block size changes.
    void Reactivate(double rate, uint32_t maxBlock) {
        // The rate may change only while the plug-in is inactive. The instance itself lives on,
        // and so do the parameter values it holds.
        plugin_->stop_processing(plugin_);
        plugin_->deactivate(plugin_);
        rate_ = rate;
        if (!plugin_->activate(plugin_, rate, 1, maxBlock)) throw std::runtime_error("not activated");
        plugin_->start_processing(plugin_);
    }

    void Process(uint32_t frames, const std::vector<ClapEvent>& events, float* left, float* right,
                 const ClapTransport* transport = nullptr) {
        // The event list, like the structures below, is lent to the plug-in for this one call.
        // CLAP expects the events sorted by time.
        in_ = &events;
        float* channels[2] = {left, right};
        clap_audio_buffer_t out{};
        out.data32 = channels;
        out.channel_count = 2;
        clap_input_events_t inEvents{this, &ClapHost::InSize, &ClapHost::InGet};
        clap_output_events_t outEvents{this, &ClapHost::OutPush};
        clap_event_transport_t t{};
        clap_process_t p{};
        // Frames since the host was made; the count also runs on across Reactivate.
        p.steady_time = int64_t(steady_);
        p.frames_count = frames;
        p.audio_outputs = &out;
        p.audio_outputs_count = 1;
        p.in_events = &inEvents;
        p.out_events = &outEvents;
        // Without a transport p.transport stays null, which tells the plug-in that the host runs
        // free.
        if (transport) {
            t.header = {sizeof t, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
            t.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
                      CLAP_TRANSPORT_HAS_TIME_SIGNATURE |
                      (transport->playing ? CLAP_TRANSPORT_IS_PLAYING : 0);
            t.tempo = transport->bpm;
            // CLAP counts beats in fixed point with 31 fractional bits: 1.5 beats become 1.5 *
            // 2147483648 = 3221225472.
            t.song_pos_beats = clap_beattime(transport->beats * double(CLAP_BEATTIME_FACTOR));
            t.tsig_num = transport->beatsPerBar;
            t.tsig_denom = 4;
            p.transport = &t;
        }
        plugin_->process(plugin_, &p);
        steady_ += frames;
    }

    // Renders in the given blocks; events carry frames from the render's
    // start; a playing transport moves on with the frames.
    Stereo Render(const std::vector<uint32_t>& blocks, const std::vector<ClapEvent>& events,
                  ClapTransport* transport = nullptr) {
        const auto move = [](ClapEvent& e, uint32_t frame) {
            // The time sits in the header that all three event types share, so one generic lambda
            // serves whichever the variant holds.
            std::visit([frame](auto& ev) { ev.header.time = frame; }, e.event);
            e.frame = frame;
        };
        const auto run = [this, transport](uint32_t frames, const std::vector<ClapEvent>& inBlock,
                                           float* left, float* right) {
            Process(frames, inBlock, left, right, transport);
            // Moved on only after the block, so the plug-in gets the position of the block's first
            // frame. 4096 frames at 120 bpm and 48000 Hz add 4096 * 120 / 60 / 48000 = 0.1707
            // beats. The caller's transport is written, so a following Render goes on from there.
            if (transport && transport->playing)
                transport->beats += frames * transport->bpm / 60.0 / rate_;
        };
        return RenderInBlocks(blocks, events, move, run);
    }

    // Returns the first parameter whose name matches exactly; a missing one throws, so a renamed
    // parameter ends the test at once.
    clap_id ParamId(const std::string& name) const {
        for (uint32_t i = 0; i < params_->count(plugin_); ++i) {
            clap_param_info_t info{};
            params_->get_info(plugin_, i, &info);
            if (name == info.name) return info.id;
        }
        throw std::runtime_error("no parameter " + name);
    }
    // In frames, asked anew each time because it can change with the rate.
    uint32_t Latency() const {
        const auto* latency = static_cast<const clap_plugin_latency_t*>(
            plugin_->get_extension(plugin_, CLAP_EXT_LATENCY));
        return latency ? latency->get(plugin_) : 0;
    }
    uint32_t ParamCount() const { return params_->count(plugin_); }
    clap_param_info_t ParamInfo(uint32_t index) const {
        clap_param_info_t info{};
        params_->get_info(plugin_, index, &info);
        return info;
    }
    // Asked of the plug-in and not remembered here, so changes the plug-in makes by itself show
    // too.
    double Value(clap_id id) const {
        double v = 0.0;
        params_->get_value(plugin_, id, &v);
        return v;
    }
    std::string ValueText(clap_id id, double value) const {
        char text[256] = {};
        params_->value_to_text(plugin_, id, value, text, sizeof text);
        return text;
    }

    std::vector<uint8_t> SaveState() {
        std::vector<uint8_t> bytes;
        clap_ostream_t out{&bytes, [](const clap_ostream_t* s, const void* data, uint64_t size) -> int64_t {
                               auto* b = static_cast<std::vector<uint8_t>*>(s->ctx);
                               // The plug-in may write its state in several pieces; each is
                               // appended, and returning its full size says that all of it was
                               // taken.
                               b->insert(b->end(), static_cast<const uint8_t*>(data),
                                         static_cast<const uint8_t*>(data) + size);
                               return int64_t(size);
                           }};
        if (!state_->save(plugin_, &out)) throw std::runtime_error("state not saved");
        return bytes;
    }
    bool LoadState(const std::vector<uint8_t>& bytes) {
        struct Reader {
            const std::vector<uint8_t>* bytes;
            std::size_t at = 0;
        } reader{&bytes};
        clap_istream_t in{&reader, [](const clap_istream_t* s, void* data, uint64_t size) -> int64_t {
                              auto* r = static_cast<Reader*>(s->ctx);
                              // Hands out no more than is left and returns 0 at the end, CLAP's
                              // sign for the end of a stream. Of 300 bytes read in pieces of 256,
                              // the calls give 256, 44 and 0.
                              const std::size_t n = std::min<std::size_t>(size, r->bytes->size() - r->at);
                              std::memcpy(data, r->bytes->data() + r->at, n);
                              r->at += n;
                              return int64_t(n);
                          }};
        return state_->load(plugin_, &in);
    }

    const clap_plugin_t* Plugin() const { return plugin_; }
    // Runs every timer the plug-in registered, once (its editor's idle).
    void RunTimers() {
        const auto* timer = static_cast<const clap_plugin_timer_support_t*>(
            plugin_->get_extension(plugin_, CLAP_EXT_TIMER_SUPPORT));
        if (!timer) return;
        // The registration callbacks change timers_, so on_timer must not add or remove a timer
        // while this loop runs.
        for (clap_id id : timers_) timer->on_timer(plugin_, id);
    }
    std::size_t Timers() const { return timers_.size(); }

    // Parameter values the plug-in sent back (id, value), in order.
    const std::vector<std::pair<clap_id, double>>& Sent() const { return sent_; }

private:
    static uint32_t InSize(const clap_input_events_t* list) {
        return uint32_t(static_cast<ClapHost*>(list->ctx)->in_->size());
    }
    static const clap_event_header_t* InGet(const clap_input_events_t* list, uint32_t i) {
        const ClapEvent& e = (*static_cast<ClapHost*>(list->ctx)->in_)[i];
        // The header is the first member of each event type, so the plug-in can cast this pointer
        // to the full event after reading its type. It points into the caller's vector.
        return std::visit([](const auto& ev) { return &ev.header; }, e.event);
    }
    // The event is valid only during the call, so id and value are copied. Other types are
    // dropped, but still answered with true, as false would mean that the event could not be
    // taken.
    static bool OutPush(const clap_output_events_t* list, const clap_event_header_t* e) {
        if (e->type == CLAP_EVENT_PARAM_VALUE) {
            const auto* p = reinterpret_cast<const clap_event_param_value_t*>(e);
            static_cast<ClapHost*>(list->ctx)->sent_.emplace_back(p->param_id, p->value);
        }
        return true;
    }

    double rate_;
    clap_host_latency_t latencyHost_{[](const clap_host_t*) {}};
    // Filled by position, in the order of the CLAP header: hints changed, resize, show, hide,
    // closed. Requests are granted though no window stands behind them.
    clap_host_gui_t guiHost_{[](const clap_host_t*) {},
                             [](const clap_host_t*, uint32_t, uint32_t) { return true; },
                             [](const clap_host_t*) { return true; },
                             [](const clap_host_t*) { return true; },
                             [](const clap_host_t*, bool) {}};
    // The period is ignored, since RunTimers decides when timers fire. New ids are one above the
    // last, so the list stays ascending and free of duplicates: with 1, 2, 3 and 2 removed, the
    // next is 4.
    clap_host_timer_support_t timerHost_{
        [](const clap_host_t* h, uint32_t, clap_id* id) {
            auto& timers = static_cast<ClapHost*>(h->host_data)->timers_;
            *id = timers.empty() ? 1 : timers.back() + 1;
            timers.push_back(*id);
            return true;
        },
        [](const clap_host_t* h, clap_id id) {
            auto& timers = static_cast<ClapHost*>(h->host_data)->timers_;
            std::erase(timers, id);
            return true;
        }};
    std::vector<clap_id> timers_;
    // The plug-in keeps this structure's address, so the object must stay where it is.
    clap_host_t host_{};
    const clap_plugin_t* plugin_ = nullptr;
    const clap_plugin_params_t* params_ = nullptr;
    const clap_plugin_state_t* state_ = nullptr;
    // Set by Process and meaningful only while it runs.
    const std::vector<ClapEvent>* in_ = nullptr;
    // Grows over all blocks and is never emptied.
    std::vector<std::pair<clap_id, double>> sent_;
    uint64_t steady_ = 0;
};

}  // namespace zendari::test
