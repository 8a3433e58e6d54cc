// The tab pages' tables and their creation order.
#include "PageTables.h"

#include <array>

namespace zendari {

namespace {

const PageTable morphPage{"8D Access", 181, {}, {}, {}};
const PageTable waveMixerPage{"Wave mixer", 105, {}, {}, {}};
const PageTable formantPage{"Formant", 177, {}, {}, {}};
const PageTable filterAmpPage{"Filter/Amp", 106, {}, {}, {}};
const PageTable envelopePage{"EG/LFO", 107, {}, {}, {}};
const PageTable effectPage{"Effect", 179, {}, {}, {}};
const PageTable partMixerPage{"Part mixer", 120, {}, {}, {}};

constexpr int creationOrder[tabCount] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8};

}  // namespace

const PageTable& PageTableForTab(int tab) {
    static const std::array<const PageTable*, tabCount> tables = {
        &morphPage,       &OscillatorPageTable(), &waveMixerPage, &formantPage,
        &filterAmpPage,   &envelopePage,          &effectPage,    &SequencerPageTable(),
        &SongPageTable(), &partMixerPage};
    return *tables.at(static_cast<std::size_t>(tab));
}

const int* PageCreationOrder() {
    return creationOrder;
}

}  // namespace zendari
