// Error collection of the factory compiler: every problem is one line
// "FILE:LINE: message", in the order found, so that one run reports all the
// faults of all sources at once. Single thread.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zendari::factory {

// Where a line of a source came from.
struct SourcePlace {
    std::string file;
    int line = 0;
};

struct Diagnostics {
    std::vector<std::string> errors;

    // A message already reported (a base line seen through each program that
    // starts from it) is reported once.
    void Error(const SourcePlace& at, std::string_view message) {
        std::string text = at.file + ":" + std::to_string(at.line) + ": " + std::string(message);
        if (std::find(errors.begin(), errors.end(), text) == errors.end())
            errors.push_back(std::move(text));
    }
    bool Ok() const { return errors.empty(); }
};

}  // namespace zendari::factory
