// The tab pages' tables and their creation order.
#include "PageTables.h"

#include <array>

namespace zendari {

namespace {

// The sliders of the "8D Access" page; the pad, the label fields and the
// meter are the page's own widgets (CMorphPage).
constexpr GroupRow morphGroups[] = {{"Morph", 0, 0, 1, 1}, {"Output", 0, 1, 1, 1}};
constexpr ControlRow morphControls[] = {
    SliderRow(1988, "Morph speed [seconds]", 298, 128, 0, 8, 8, "Speed", {0, 0, 0}),
    SliderRow(1989, "AMP Volume", 20, 128, 64, 8, 8, "Volume", {1, 0, 0}),
};
const PageTable morphPage{"8D Access", 181, morphGroups, morphControls, {}};

constexpr int creationOrder[tabCount] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8};

}  // namespace

const PageTable& PageTableForTab(int tab) {
    static const std::array<const PageTable*, tabCount> tables = {
        &morphPage,           &OscillatorPageTable(), &WaveMixerPageTable(),
        &FormantPageTable(),  &FilterAmpPageTable(),  &EnvelopePageTable(),
        &EffectPageTable(),   &SequencerPageTable(),  &SongPageTable(),
        &PartMixerPageTable()};
    return *tables.at(static_cast<std::size_t>(tab));
}

const int* PageCreationOrder() {
    return creationOrder;
}

}  // namespace zendari
