// The tab pages' tables and their creation order.
#include "PageTables.h"

#include <array>

namespace zendari {

namespace {

// Looks up a tab's page table by its index and gives the order in which the pages are created, as
// tab indexes counted from 0.
const PageTable morphPage{"8D Access", 181, {}, {}, {}};
const PageTable sequencerPage{"Sequencer", 115, {}, {}, {}};
const PageTable songPage{"Song", 187, {}, {}, {}};

// Tab 9, the part mixer, comes before tab 8, the song page.
constexpr int creationOrder[tabCount] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8};

}  // namespace

const PageTable& PageTableForTab(int tab) {
    static const std::array<const PageTable*, tabCount> tables = {
        &morphPage,           &OscillatorPageTable(), &WaveMixerPageTable(),
        &FormantPageTable(),  &FilterAmpPageTable(),  &EnvelopePageTable(),
        &EffectPageTable(),   &sequencerPage,         &songPage,
        &PartMixerPageTable()};
    // A negative tab turns into a huge index, so at() throws for it too.
    return *tables.at(static_cast<std::size_t>(tab));
}

const int* PageCreationOrder() {
    return creationOrder;
}

}  // namespace zendari
