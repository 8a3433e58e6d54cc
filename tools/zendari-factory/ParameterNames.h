// Parameter names as the sources write them: the catalogue's own names
// ("Filter 1 Cutoff", "Reverb Time", "Part Level 3", "Morph 1-X"), looked up
// once into tables of addresses. Part mixer names carry their part's number.
// Single thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zendari::factory {

struct Address {
    int space = 0;
    int index = 0;
};

class ParameterNames {
public:
    ParameterNames();

    // Sound parameters (space 0) and the 8D axis label fields (space 10).
    std::optional<Address> Sound(std::string_view name) const;
    // The global settings (space 2).
    std::optional<Address> Global(std::string_view name) const;
    // A part's mixer columns (space 1, named with the part's number 1..12) and
    // its sequencer settings that have a name: tempo, key mode, key function.
    std::optional<Address> PartSetting(std::string_view name, int part) const;

private:
    std::map<std::string, Address, std::less<>> sound_;
    std::map<std::string, Address, std::less<>> global_;
    std::map<std::string, Address, std::less<>> partSequencer_;
};

}  // namespace zendari::factory
