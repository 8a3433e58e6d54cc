// Zendari as a DPF plug-in (LV2, VST3, CLAP): the framework's callbacks
// handed to the instance's PluginInstrument. Dummy instances (the ones the
// framework makes to read the plug-in's description, and to write the LV2
// presets at build time) build no instrument: a preset's state is then its
// short form, and its parameter values are read from the factory files.
#include "DistrhoPlugin.hpp"
#include "DistrhoPluginUtils.hpp"

#include <array>
#include <memory>
#include <string_view>

#include "PluginInstanceAccess.h"
#include "PluginInstrument.h"
#include "PresetValues.h"

START_NAMESPACE_DISTRHO

namespace {

using namespace zendari;

constexpr const char* stateKey = "instrument";

PluginPlaces FactoryOnly(PluginPlaces places) {
    places.userFolder.clear();
    return places;
}

// The longest block the instrument is set up for: the host's maximum, and
// at least 8192 frames for hosts that pass longer blocks than they said.
int BlockFrames(uint32_t hostMaximum) {
    return static_cast<int>(std::max<uint32_t>(hostMaximum, 8192));
}

void WriteToHostLog(void*, const std::string& text) {
    d_stderr("%s", text.c_str());
}

class ZendariPlugin : public Plugin, public PluginInstanceAccess {
public:
    ZendariPlugin()
        : Plugin(static_cast<uint32_t>(HostParameterList().size()), presetCount, 1),
          parameters_(HostParameterList()),
          places_(PluginPlacesOf(PluginBinaryPath())),
          factory_(FactoryOnly(places_)),
          defaults_(TemplateHostValues(factory_, parameters_)) {
        if (isDummyInstance()) return;
        instrument_ = CreatePluginInstrument(getSampleRate(), BlockFrames(getBufferSize()),
                                             places_, {WriteToHostLog, nullptr});
        setLatency(static_cast<uint32_t>(instrument_->latencyFrames));
    }

    PluginInstrument* InstanceInstrument() override { return instrument_.get(); }

protected:
    const char* getLabel() const override { return "Zendari"; }
    const char* getDescription() const override {
        return "A multitimbral synthesizer: twelve parts, 64 voices, 8D morph, sequencer";
    }
    const char* getMaker() const override { return "Zendari"; }
    const char* getHomePage() const override { return "https://zendari.org/"; }
    const char* getLicense() const override { return "GPL-3.0-or-later"; }
    uint32_t getVersion() const override { return d_version(0, 1, 0); }
    int64_t getUniqueId() const override { return d_cconst('Z', 'n', 'd', 'r'); }

    void initAudioPort(bool input, uint32_t index, AudioPort& port) override {
        port.groupId = kPortGroupStereo;
        Plugin::initAudioPort(input, index, port);
    }

    void initParameter(uint32_t id, Parameter& parameter) override {
        const HostParameter& h = parameters_[id];
        parameter.name = h.name.c_str();
        parameter.symbol = h.symbol.c_str();
        parameter.hints = kParameterIsAutomatable;
        parameter.ranges.min = 0.0f;
        parameter.ranges.max = static_cast<float>(h.max);
        parameter.ranges.def = defaults_[id];
        if (h.Continuous()) return;
        parameter.hints |= h.kind == ControlKind::onOff ? kParameterIsBoolean | kParameterIsInteger
                                                        : kParameterIsInteger;
        if (h.entries.empty()) return;
        const auto count = static_cast<uint32_t>(h.entries.size());
        auto* values = new ParameterEnumerationValue[count];
        for (uint32_t i = 0; i < count; ++i) {
            values[i].value = static_cast<float>(i);
            values[i].label = h.entries[i].c_str();
        }
        parameter.enumValues.count = count;
        parameter.enumValues.restrictedMode = true;
        parameter.enumValues.values = values;
    }

    void initProgramName(uint32_t index, String& name) override {
        name = PresetName(factory_, static_cast<int>(index)).c_str();
    }

    void initState(uint32_t, State& state) override {
        state.key = stateKey;
        state.defaultValue = "";
        state.label = "Instrument";
        state.description = "The whole instrument: its project, the part being edited, the sync mode";
        state.hints = kStateIsOnlyForDSP;
    }

    float getParameterValue(uint32_t id) const override {
        if (!instrument_) return presetValues_.empty() ? defaults_[id] : presetValues_[id];
        return HostValue(*instrument_, id);
    }

    void setParameterValue(uint32_t id, float value) override {
        if (instrument_) SetHostValue(*instrument_, id, value);
    }

    void loadProgram(uint32_t index) override {
        if (instrument_) {
            LoadPreset(*instrument_, static_cast<int>(index));
            return;
        }
        preset_ = static_cast<int>(index);
        presetValues_ = PresetHostValues(factory_, parameters_, preset_);
    }

    String getState(const char*) const override {
        if (!instrument_)
            return String(EncodePresetReference({preset_ / 128 + 1, preset_ % 128}).c_str());
        return String(SavePluginState(*instrument_).c_str());
    }

    void setState(const char*, const char* value) override {
        if (instrument_ && value && *value) LoadPluginState(*instrument_, value);
    }

    void deactivate() override {
        if (instrument_) PluginAudioStopped(*instrument_);
    }

    void bufferSizeChanged(uint32_t frames) override { Reconfigure(getSampleRate(), frames); }
    void sampleRateChanged(double rate) override { Reconfigure(rate, getBufferSize()); }

    void run(const float**, float** outputs, uint32_t frames, const MidiEvent* midi,
             uint32_t midiCount) override {
        if (!instrument_) {
            std::fill_n(outputs[0], frames, 0.0f);
            std::fill_n(outputs[1], frames, 0.0f);
            return;
        }
        uint32_t count = 0;
        for (uint32_t i = 0; i < midiCount && count < events_.size(); ++i) {
            if (midi[i].size > 3) continue;  // system exclusive: nothing uses it
            HostMidiEvent& e = events_[count++];
            e.frame = midi[i].frame;
            e.size = static_cast<uint8_t>(midi[i].size);
            std::copy_n(midi[i].data, 3, e.data);
        }
        const TimePosition& position = getTimePosition();
        HostTime time;
        time.playing = position.playing;
        time.frame = position.frame;
        time.bbtValid = position.bbt.valid;
        time.bar = position.bbt.bar;
        time.beat = position.bbt.beat;
        time.tick = position.bbt.tick;
        time.ticksPerBeat = position.bbt.ticksPerBeat;
        time.beatsPerBar = position.bbt.beatsPerBar;
        time.beatType = position.bbt.beatType;
        time.beatsPerMinute = position.bbt.beatsPerMinute;
        // Blocks longer than the instrument was set up for are played in turns.
        uint32_t done = 0;
        std::size_t first = 0;
        while (done < frames) {
            const uint32_t n = std::min<uint32_t>(frames - done, instrument_->maxFrames);
            std::size_t last = first;
            while (last < count && events_[last].frame < done + n) {
                events_[last].frame -= done;
                ++last;
            }
            ProcessPlugin(*instrument_, outputs[0] + done, outputs[1] + done, n,
                          std::span(events_.data() + first, last - first), &time);
            AdvanceHostTime(time, n, getSampleRate());
            first = last;
            done += n;
        }
        uint32_t id = 0;
        float value = 0.0f;
        while (TakeChangedValue(*instrument_, id, value))
            requestParameterValueChange(id + requestOffset_, value);
    }

private:
    void Reconfigure(double rate, uint32_t frames) {
        if (!instrument_ || rate <= 0.0 || frames == 0) return;
        SetPluginRate(*instrument_, rate, BlockFrames(frames));
        setLatency(static_cast<uint32_t>(instrument_->latencyFrames));
    }

    std::vector<HostParameter> parameters_;
    PluginPlaces places_;
    // What the plug-in publishes (the LV2 Turtle files written at build
    // time, a host's scan) comes from the factory data alone, never from
    // the data folder of whoever builds or scans.
    PluginPlaces factory_;
    std::vector<float> defaults_;  // the factory template's values
    std::unique_ptr<PluginInstrument> instrument_;
    std::array<HostMidiEvent, 1024> events_{};
    // DPF 1.6's LV2 wrapper hands the host the parameter's number where the
    // change request extension wants the port's: the ports before the
    // parameters (the audio outputs, the event input and output, latency).
    const uint32_t requestOffset_ =
        std::string_view(getPluginFormatName()) == "LV2" ? DISTRHO_PLUGIN_NUM_OUTPUTS + 3 : 0;
    int preset_ = 0;
    std::vector<float> presetValues_;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZendariPlugin)
};

}  // namespace

Plugin* createPlugin() {
    return new ZendariPlugin();
}

END_NAMESPACE_DISTRHO
