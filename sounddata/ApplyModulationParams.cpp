// The modulation slots' program parameters: a source or destination change
// sets up the slot's routing for the pair and re-applies its amount with the
// pair's curve; an amount change writes the amount for the current pair. The
// other member of the pair is the position the editor currently holds.
#include "ControlRegistry.h"
#include "ModulationRouting.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "SoundParamApply.h"

namespace zendari {

namespace {

int SlotOf(int index, int first) {
    return index >= first && index < first + modSlotCount ? index - first : -1;
}

void ApplyAmount(ParamChange& c, int k) {
    if (!c.write) return;
    const int source = CurrentSoundPosition(c.data, c.part, paramModSource1 + k);
    const int destination = CurrentSoundPosition(c.data, c.part, paramModDestination1 + k);
    ApplyModAmount(c.engine, c.part, k, source, destination, c.b);
}

// The shown selector is kept at the applied code, so that the amount refresh
// below (which reads the pair from the controls) sees the new pair even when
// the change did not come from the selector itself.
void ApplyPair(ParamChange& c, int k, bool sourceChanged) {
    if (!c.write) return;
    if (c.ControlsFollow()) {
        if (ParameterControl* control = ControlFor(c.data, spaceSound, c.index))
            control->SetPosition(c.g);
    }
    const int source =
        sourceChanged ? c.g : CurrentSoundPosition(c.data, c.part, paramModSource1 + k);
    const int destination =
        sourceChanged ? CurrentSoundPosition(c.data, c.part, paramModDestination1 + k) : c.g;
    const int amount = CurrentSoundPosition(c.data, c.part, paramModAmount1 + k);
    ApplyModRouting(c.engine, c.part, k, source, destination, amount);
    if ((sourceChanged || c.wantText) && c.ControlsFollow())
        RefreshControl(c.data, spaceSound, paramModAmount1 + k);
}

}  // namespace

bool ApplyModulationParam(ParamChange& c) {
    if (const int k = SlotOf(c.index, paramModAmount1); k >= 0) {
        ApplyAmount(c, k);
        return true;
    }
    if (const int k = SlotOf(c.index, paramModSource1); k >= 0) {
        ApplyPair(c, k, true);
        return true;
    }
    if (const int k = SlotOf(c.index, paramModDestination1); k >= 0) {
        ApplyPair(c, k, false);
        return true;
    }
    return false;
}

}  // namespace zendari
