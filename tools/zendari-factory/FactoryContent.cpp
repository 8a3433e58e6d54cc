// Look-ups in the compiled content.
#include "FactoryContent.h"

#include <algorithm>

namespace zendari::factory {

// Exact, case-sensitive search that returns the first match, or null when there is none. The
// pointer leads into the programs vector, so adding a program may invalidate it.
const CompiledProgram* FactoryContent::FindProgram(std::string_view name) const {
    const auto it = std::find_if(programs.begin(), programs.end(),
                                 [&](const CompiledProgram& p) { return p.name == name; });
    return it == programs.end() ? nullptr : &*it;
}

// As with programs, the result is null for an unknown number and may dangle once the banks vector
// grows.
const CompiledBank* FactoryContent::FindBank(int number) const {
    const auto it = std::find_if(banks.begin(), banks.end(),
                                 [&](const CompiledBank& b) { return b.number == number; });
    return it == banks.end() ? nullptr : &*it;
}

const CompiledProject* FactoryContent::FindProject(std::string_view name) const {
    const auto it = std::find_if(projects.begin(), projects.end(),
                                 [&](const CompiledProject& p) { return p.name == name; });
    return it == projects.end() ? nullptr : &*it;
}

}  // namespace zendari::factory
