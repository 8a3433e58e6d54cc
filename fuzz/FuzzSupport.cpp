// The fuzz targets' check, and their shared synthesizer with its sound data
// and plain controls.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace zendari::fuzz {

void Check(bool ok, std::string_view what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

Rig& FreshRig() {
    static Rig rig;
    if (!rig.synth) {
        static_cast<Instrument&>(rig) = NewInstrument();
        CreateSoundData(rig);
        rig.controls = std::make_unique<PlainControlSet>();
        BindPlainControls(*rig.data, *rig.controls);
        rig.pristineData = std::make_unique<SoundData>(*rig.data);
        rig.pristineControls = std::make_unique<PlainControlSet>(*rig.controls);
    }
    // The copies point at the same controls and store as the originals.
    *rig.data = *rig.pristineData;
    *rig.controls = *rig.pristineControls;
    return rig;
}

}  // namespace zendari::fuzz
