// A small LV2 host on lilv for the tests: loads the plug-in from the build
// tree's LV2 bundle (LV2_PATH set by CTest), gives it the features DPF asks
// for (URID map and unmap, options with the block length and sample rate, a
// worker run at once), connects every port, runs blocks with MIDI events,
// sets control ports and saves and restores the state through lilv, as a
// host saving a session does.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PluginTestSupport.h"

// The change request extension of the host side (KXStudio's; DPF asks for
// it to tell the host about values that moved inside the plug-in).
extern "C" {
// The struct's layout is shared with the plug-in, so fields keep their order and types. The
// plug-in passes `handle` back as the first argument of `request_change`, which is how the static
// callback finds its host again.
struct PortChangeRequest {
    void* handle;
    int (*request_change)(void* handle, uint32_t index, float value);
};
}
constexpr const char* portChangeRequestUri =
    "http://kx.studio/ns/lv2ext/control-input-port-change-request";

namespace zendari::test {

constexpr const char* zendariUri = "https://zendari.org/plugins/zendari";

// Owns the lilv world with all bundles found on LV2_PATH. Plug-in pointers taken from it belong to
// the world, so it has to outlive each Lv2Host built on it; copying is off because two owners
// would free the same world.
class Lv2World {
public:
    Lv2World() : world_(lilv_world_new()) { lilv_world_load_all(world_); }
    ~Lv2World() { lilv_world_free(world_); }
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;
    LilvWorld* world() const { return world_; }
    // Returns null when no loaded bundle has this URI. The node only serves the lookup and is
    // freed here; the result is the world's and must not be freed by the caller.
    const LilvPlugin* Plugin(const char* uri) const {
        LilvNode* node = lilv_new_uri(world_, uri);
        const LilvPlugin* p = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
        lilv_node_free(node);
        return p;
    }

private:
    LilvWorld* world_;
};

// One running instance together with everything it points at. The constructor builds the features,
// instantiates, connects the ports and activates; after that Run and Render play. Control values
// live in `controls_`, the very memory the ports are connected to, so SetControl, a restored state
// and a change requested by the plug-in all reach it the same way. The features and callbacks hold
// `this` and member addresses, hence no copying.
class Lv2Host {
public:
    Lv2Host(const Lv2World& world, double rate, uint32_t maxBlock)
        : world_(world), rate_(float(rate)), maxBlock_(int32_t(maxBlock)) {
        plugin_ = world.Plugin(zendariUri);
        if (!plugin_) throw std::runtime_error("the Zendari LV2 plug-in is not found");
        mapFeature_ = {LV2_URID__map, &map_};
        unmapFeature_ = {LV2_URID__unmap, &unmap_};
        // The options hold addresses, not values, so they point at members that live as long as
        // the instance. The list ends with a zeroed entry. These are the first calls of Map, taken
        // left to right: maxBlockLength gets 1, Int 2, nominalBlockLength 3, Int again 2,
        // sampleRate 4 and Float 5.
        options_ = {
            {LV2_OPTIONS_INSTANCE, 0, Map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
             Map(LV2_ATOM__Int), &maxBlock_},
            {LV2_OPTIONS_INSTANCE, 0, Map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t),
             Map(LV2_ATOM__Int), &maxBlock_},
            {LV2_OPTIONS_INSTANCE, 0, Map(LV2_PARAMETERS__sampleRate), sizeof(float),
             Map(LV2_ATOM__Float), &rate_},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        optionsFeature_ = {LV2_OPTIONS__options, options_.data()};
        schedule_ = {this, &Lv2Host::ScheduleWork};
        workerFeature_ = {LV2_WORKER__schedule, &schedule_};
        boundedFeature_ = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
        changeFeature_ = {portChangeRequestUri, &change_};
        // A null pointer ends the list, as LV2 asks. The vector stays a member because saving and
        // restoring the state pass the same features again.
        features_ = {&mapFeature_, &unmapFeature_, &optionsFeature_, &workerFeature_,
                     &boundedFeature_, &changeFeature_, nullptr};
        // Has to come before the plug-in can call back: until then the vector is full of null
        // pointers, which leave no spare capacity and which Requested() would dereference.
        requested_.clear();  // capacity kept
        instance_ = lilv_plugin_instantiate(plugin_, rate, features_.data());
        if (!instance_) throw std::runtime_error("the plug-in did not instantiate");
        // Known only once the instance exists. Work scheduled during instantiation therefore finds
        // `worker_` null and gets an error back from ScheduleWork.
        worker_ = static_cast<const LV2_Worker_Interface*>(
            lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
        ConnectPorts();
        lilv_instance_activate(instance_);
    }
    // Runs only for a completely built host, since a constructor that throws skips it; `instance_`
    // is therefore not null here. LV2 wants deactivation before the instance is freed.
    ~Lv2Host() {
        lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
    Lv2Host(const Lv2Host&) = delete;
    Lv2Host& operator=(const Lv2Host&) = delete;

    // Runs one block of `frames` with the events (frames within the block).
    void Run(uint32_t frames, const std::vector<TimedMidi>& events, float* left, float* right) {
        // Starts the sequence anew at the head of the same buffer the input port is connected to.
        // It has 8192 * 8 = 65536 bytes; the head takes 16 and each event 24 (time 8, atom header
        // 8, three data bytes padded to 8), so 2730 events fit.
        lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(eventsIn_.data()),
                                  eventsIn_.size() * sizeof(uint64_t));
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_sequence_head(&forge_, &frame, 0);
        for (const TimedMidi& e : events) {
            // Times count from the start of the block and have to be ascending, so `events` must
            // be sorted by frame.
            lv2_atom_forge_frame_time(&forge_, int64_t(e.frame));
            lv2_atom_forge_atom(&forge_, 3, midiEvent_);
            lv2_atom_forge_write(&forge_, e.data, 3);
        }
        // Closes the sequence; until then the forge keeps a pointer to the local `frame`.
        lv2_atom_forge_pop(&forge_, &frame);
        // Before each run an output atom port tells the plug-in how much room it has, as a Chunk
        // of the buffer's size less the header: 65536 - 8 = 65528 bytes. The plug-in overwrites
        // this header with its own sequence, so it is set again for every block.
        for (auto& out : eventsOut_) {
            auto* atom = reinterpret_cast<LV2_Atom*>(out.data());
            atom->size = uint32_t(out.size() * sizeof(uint64_t) - sizeof(LV2_Atom));
            atom->type = chunk_;
        }
        // The caller's buffers may move from block to block, so the audio ports are connected here
        // and not in ConnectPorts. Both buffers need room for `frames` samples.
        lilv_instance_connect_port(instance_, audioOut_[0], left);
        lilv_instance_connect_port(instance_, audioOut_[1], right);
        lilv_instance_run(instance_, frames);
    }

    // Renders in the given blocks, the events at their frames.
    Stereo Render(const std::vector<uint32_t>& blocks, const std::vector<TimedMidi>& events) {
        // The first function puts an event's frame within its block into the copy that Run
        // receives, the second plays one block.
        return RenderInBlocks(
            blocks, events, [](TimedMidi& e, uint32_t frame) { e.frame = frame; },
            [this](uint32_t frames, const std::vector<TimedMidi>& inBlock, float* left, float* right) {
                Run(frames, inBlock, left, right);
            });
    }

    // Takes effect at the next Run, when the plug-in reads the connected value. An unknown symbol
    // throws std::out_of_range instead of adding an entry that no port is connected to.
    void SetControl(const std::string& symbol, float value) { controls_.at(symbol) = value; }
    LilvInstance* Instance() const { return instance_; }
    // The ports whose change the plug-in requested, by symbol, in order.
    // (Recorded without allocating: the request comes on the audio thread.)
    std::vector<std::string> Requested() const {
        // Collected since the constructor and not cleared by a call, so a port that changed twice
        // is listed twice.
        std::vector<std::string> symbols;
        for (const std::string* s : requested_) symbols.push_back(*s);
        return symbols;
    }
    float Control(const std::string& symbol) const { return controls_.at(symbol); }
    float Latency() const { return latency_; }

    // The state as a host writes it into a session (Turtle text).
    std::string SaveState() {
        // lilv asks PortValue for the control values and the plug-in for its own state. No folders
        // are given, so the state has no place for files.
        LilvState* state = lilv_state_new_from_instance(
            plugin_, instance_, &map_, nullptr, nullptr, nullptr, nullptr, &Lv2Host::PortValue,
            this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_.data());
        // The state's URI is fixed, so texts saved from equal instances can be compared as
        // strings. A null text becomes an empty string, as std::string cannot be built from null.
        char* text = lilv_state_to_string(world_.world(), &map_, &unmap_, state,
                                          "urn:zendari:test-state", nullptr);
        std::string result = text ? text : "";
        lilv_free(text);
        lilv_state_free(state);
        return result;
    }
    // A preset of the plug-in (its URI), as a host's preset menu loads it.
    bool LoadPreset(const std::string& uri) {
        LilvNode* node = lilv_new_uri(world_.world(), uri.c_str());
        // Reads the preset's own data into the world, shared by all hosts on it; the bundle's
        // manifest alone does not carry the port values and state that the next call looks for.
        lilv_world_load_resource(world_.world(), node);
        LilvState* state = lilv_state_new_from_world(world_.world(), &map_, node);
        lilv_node_free(node);
        if (!state) return false;
        lilv_state_restore(state, instance_, &Lv2Host::SetPortValue, this, 0, features_.data());
        lilv_state_free(state);
        return true;
    }
    const std::map<std::string, float>& Controls() const { return controls_; }
    // False means that lilv could not read the text as a state. True does not say that the plug-in
    // accepted its own part: lilv_state_restore returns nothing.
    bool RestoreState(const std::string& text) {
        LilvState* state = lilv_state_new_from_string(world_.world(), &map_, text.c_str());
        if (!state) return false;
        lilv_state_restore(state, instance_, &Lv2Host::SetPortValue, this, 0, features_.data());
        lilv_state_free(state);
        return true;
    }

    // Gives each URI a number on first sight and the same one ever after. Numbering starts at 1
    // because 0 means no URID in LV2; as nothing is removed, size + 1 is always unused.
    LV2_URID Map(const char* uri) {
        auto [it, added] = uris_.try_emplace(uri, LV2_URID(uris_.size() + 1));
        if (added) names_[it->second] = it->first;
        return it->second;
    }

private:
    // Connects everything but the audio ports, whose indexes it only notes, and prepares what Run
    // needs. The addresses handed out here must stay put for the life of the instance, so none of
    // these buffers may be resized later.
    void ConnectPorts() {
        LilvNode* audio = lilv_new_uri(world_.world(), LV2_CORE__AudioPort);
        LilvNode* control = lilv_new_uri(world_.world(), LV2_CORE__ControlPort);
        LilvNode* atomPort = lilv_new_uri(world_.world(), LV2_ATOM__AtomPort);
        LilvNode* input = lilv_new_uri(world_.world(), LV2_CORE__InputPort);
        const uint32_t n = lilv_plugin_get_num_ports(plugin_);
        std::vector<float> mins(n), maxs(n), defaults(n);
        lilv_plugin_get_port_ranges_float(plugin_, mins.data(), maxs.data(), defaults.data());
        eventsIn_.assign(8192, 0);
        for (uint32_t i = 0; i < n; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
            const bool isInput = lilv_port_is_a(plugin_, port, input);
            const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin_, port));
            if (lilv_port_is_a(plugin_, port, audio)) {
                // Noted in port order without looking at the direction: the first is played as
                // left, the second as right.
                audioOut_.push_back(i);
            } else if (lilv_port_is_a(plugin_, port, control)) {
                if (isInput) {
                    controls_[symbol] = defaults[i];
                    portSymbols_[i] = symbol;
                    // The address stays valid while other symbols are added, because std::map does
                    // not move its elements.
                    lilv_instance_connect_port(instance_, i, &controls_[symbol]);
                } else {
                    // Every control output lands in `latency_`, so the plug-in may have no other
                    // than its latency.
                    lilv_instance_connect_port(instance_, i, &latency_);
                }
            } else if (lilv_port_is_a(plugin_, port, atomPort)) {
                if (isInput) {
                    lilv_instance_connect_port(instance_, i, eventsIn_.data());
                } else {
                    // The outer vector may grow with a further port: that moves the inner vectors
                    // but not their heap buffers, so addresses already connected remain good.
                    eventsOut_.emplace_back(8192, 0);
                    lilv_instance_connect_port(instance_, i, eventsOut_.back().data());
                }
            }
        }
        lilv_node_free(audio);
        lilv_node_free(control);
        lilv_node_free(atomPort);
        lilv_node_free(input);
        midiEvent_ = Map(LV2_MIDI__MidiEvent);
        chunk_ = Map(LV2_ATOM__Chunk);
        // The forge looks up its atom types through `map_`, so this must precede the first Run.
        lv2_atom_forge_init(&forge_, &map_);
    }

    static LV2_URID MapUri(LV2_URID_Map_Handle h, const char* uri) {
        return static_cast<Lv2Host*>(h)->Map(uri);
    }
    static const char* UnmapUri(LV2_URID_Unmap_Handle h, LV2_URID urid) {
        auto& names = static_cast<Lv2Host*>(h)->names_;
        const auto it = names.find(urid);
        return it == names.end() ? nullptr : it->second.c_str();
    }
    // Stores the value where the port reads it and notes the symbol. An index that is no control
    // input gives 1 and changes nothing. Once 4096 requests are noted, further values are still
    // stored but their symbols are not, as push_back would have to allocate.
    static int RequestChange(void* h, uint32_t index, float value) {
        auto* host = static_cast<Lv2Host*>(h);
        const auto it = host->portSymbols_.find(index);
        if (it == host->portSymbols_.end()) return 1;
        host->controls_[it->second] = value;
        if (host->requested_.size() < host->requested_.capacity()) host->requested_.push_back(&it->second);
        return 0;
    }
    static LV2_Worker_Status Respond(LV2_Worker_Respond_Handle, uint32_t, const void*) {
        return LV2_WORKER_SUCCESS;
    }
    // Calls the plug-in's work function on the calling thread, before returning. `data` thus stays
    // valid throughout and needs no copy or queue.
    static LV2_Worker_Status ScheduleWork(LV2_Worker_Schedule_Handle h, uint32_t size,
                                          const void* data) {
        auto* host = static_cast<Lv2Host*>(h);
        if (!host->worker_) return LV2_WORKER_ERR_UNKNOWN;
        return host->worker_->work(lilv_instance_get_handle(host->instance_), &Lv2Host::Respond,
                                   host, size, data);
    }
    // Gives lilv the address of the value in `controls_`; null for a symbol that is no control
    // input.
    static const void* PortValue(const char* symbol, void* h, uint32_t* size, uint32_t* type) {
        auto* host = static_cast<Lv2Host*>(h);
        const auto it = host->controls_.find(symbol);
        if (it == host->controls_.end()) return nullptr;
        *size = sizeof(float);
        *type = host->Map(LV2_ATOM__Float);
        return &it->second;
    }
    // Symbols that are no control input and values that are not a float are passed over, and the
    // control keeps what it had.
    static void SetPortValue(const char* symbol, void* h, const void* value, uint32_t size,
                             uint32_t type) {
        auto* host = static_cast<Lv2Host*>(h);
        const auto it = host->controls_.find(symbol);
        if (it != host->controls_.end() && size == sizeof(float) && type == host->Map(LV2_ATOM__Float))
            it->second = *static_cast<const float*>(value);
    }

    const Lv2World& world_;
    const LilvPlugin* plugin_ = nullptr;
    LilvInstance* instance_ = nullptr;
    const LV2_Worker_Interface* worker_ = nullptr;
    float rate_;
    int32_t maxBlock_;
    std::map<std::string, LV2_URID> uris_;
    std::map<LV2_URID, std::string> names_;
    LV2_URID_Map map_{this, &Lv2Host::MapUri};
    LV2_URID_Unmap unmap_{this, &Lv2Host::UnmapUri};
    std::vector<LV2_Options_Option> options_;
    LV2_Worker_Schedule schedule_{};
    LV2_Feature mapFeature_{}, unmapFeature_{}, optionsFeature_{}, workerFeature_{},
        boundedFeature_{}, changeFeature_{};
    PortChangeRequest change_{this, &Lv2Host::RequestChange};
    std::map<uint32_t, std::string> portSymbols_;
    // Made with 4096 elements and then cleared, which leaves the room without the contents. The
    // pointers refer to strings in `portSymbols_`, which does not change after ConnectPorts.
    std::vector<const std::string*> requested_ = std::vector<const std::string*>(4096);
    std::vector<const LV2_Feature*> features_;
    std::map<std::string, float> controls_;
    float latency_ = 0.0f;
    std::vector<uint32_t> audioOut_;
    // Elements of 64 bits give the atoms the 8-byte alignment they need.
    std::vector<uint64_t> eventsIn_;
    std::vector<std::vector<uint64_t>> eventsOut_;
    LV2_URID midiEvent_ = 0, chunk_ = 0;
    LV2_Atom_Forge forge_{};
};

}  // namespace zendari::test
