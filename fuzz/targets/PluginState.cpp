// Fuzz target: a plug-in state as a host hands it back (the text of the
// plug-in's "instrument" state), loaded into a plug-in instance as the
// framework's state callback does. Checked: a state the decoder refuses
// leaves the instrument exactly as it was (its own saved state unchanged);
// a state it takes is the whole instrument afterwards, and saving and
// loading it again gives the same state (bit for bit). A preset's short
// form is only decoded: loading it reads the data folder's bank files.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "PluginInstrument.h"

namespace zendari::fuzz {

namespace {

PluginInstrument& Instance() {
    // Without a data folder: the built-in initial sound, nothing read or
    // written on disk. Built once per process (the tables are slow).
    static std::unique_ptr<PluginInstrument> plugin =
        CreatePluginInstrument(48000.0, 512, PluginPlaces{});
    return *plugin;
}

}  // namespace

void FuzzPluginState(std::span<const uint8_t> bytes) {
    PluginInstrument& p = Instance();
    const std::string text(bytes.begin(), bytes.end());
    const DecodedState decoded = DecodePluginState(text);
    Check(decoded.state.has_value() + decoded.preset.has_value() + !decoded.error.empty() == 1,
          "the decoder gives exactly one of a state, a preset or an error");
    if (decoded.preset) return;
    const std::string before = SavePluginState(p);
    const bool used = LoadPluginState(p, text);
    const std::string after = SavePluginState(p);
    if (!decoded.state) {
        Check(!used, "a refused state was reported as used");
        Check(after == before, "a refused state changed the instrument");
        return;
    }
    Check(used, "a state the decoder took was not used");
    Check(DecodePluginState(after).state->project.size() == decoded.state->project.size(),
          "the saved state holds a whole project");
    Check(LoadPluginState(p, after), "the instrument's own state was refused");
    Check(SavePluginState(p) == after, "saving and loading the state again changed it");
}

}  // namespace zendari::fuzz
