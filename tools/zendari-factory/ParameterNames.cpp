// Name tables built from the catalogue.
#include "ParameterNames.h"

#include "ParameterCatalogue.h"

namespace zendari::factory {

namespace {

using NameTable = std::map<std::string, Address, std::less<>>;

// Turns the catalogue's parameter names into addresses. The constructor fills three tables through
// this function, taking only indices that have a control; where a name occurs twice in a table,
// the first address stays. The lookups then search a table and give nullopt for an unknown name.
void AddSpace(NameTable& table, int space, int part = 0) {
    const IndexRange range = IndexRangeOf(space);
    for (int index = range.first; index < range.end; ++index)
        if (HasControl(space, index))
            table.emplace(NameOf(space, index, part), Address{space, index});
}

std::optional<Address> Find(const NameTable& table, std::string_view name) {
    const auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace

ParameterNames::ParameterNames() {
    AddSpace(sound_, spaceSound);
    AddSpace(sound_, spaceMorphAxis);
    AddSpace(global_, spaceGlobal);
    AddSpace(partSequencer_, spaceSeqTempo);
    AddSpace(partSequencer_, spaceKeyMode);
    AddSpace(partSequencer_, spaceKeyFunction);
}

std::optional<Address> ParameterNames::Sound(std::string_view name) const {
    return Find(sound_, name);
}

std::optional<Address> ParameterNames::Global(std::string_view name) const {
    return Find(global_, name);
}

// Mixer names change with the part, so they are not in a table but are built and compared on each
// call. The sequencer names come first and would win over an equal mixer name.
std::optional<Address> ParameterNames::PartSetting(std::string_view name, int part) const {
    if (auto found = Find(partSequencer_, name)) return found;
    const IndexRange range = IndexRangeOf(spaceMixer);
    for (int column = range.first; column < range.end; ++column)
        if (HasControl(spaceMixer, column) && NameOf(spaceMixer, column, part) == name)
            return Address{spaceMixer, column};
    return std::nullopt;
}

}  // namespace zendari::factory
