// The command-line tools' options as a table: each option with its short
// form, value name, help text and either a value parser or a flag member.
// One parser walks the arguments ("--rate 48000" or "--rate=48000") and
// reports the first problem as a one-line message; one formatter writes the
// help lines.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "OptionHelp.h"

namespace zendari {

template <typename Options>
struct OptionSpec {
    std::string_view name;
    std::string_view alias;      // a short form, or empty
    std::string_view valueName;  // empty for a flag
    std::string_view help;
    bool (*parse)(Options& options, std::string_view value);  // for options with a value
    bool Options::*flag;                                      // for flags
};

namespace option_table {

// Built by appending: g++ 12 at -O3 reports a false -Wrestrict overlap for a
// chain of concatenations that starts from a literal.
inline std::string Message(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text.append(piece);
    return text;
}

inline std::string Quoted(std::string_view text) {
    return Message({"'", text, "'"});
}

}  // namespace option_table

// Parses the arguments after argv[0] into `options`; the first problem as a
// message ("unknown option '--x'"), or an empty text.
template <typename Options>
std::string ParseOptionTable(std::span<const OptionSpec<Options>> table, int argc,
                             const char* const* argv, Options& options) {
    using option_table::Message;
    using option_table::Quoted;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool inlineValue = false;
        if (arg.starts_with("--")) {
            if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        const OptionSpec<Options>* spec = nullptr;
        for (const OptionSpec<Options>& s : table)
            if (s.name == arg || (!s.alias.empty() && s.alias == arg)) spec = &s;
        if (!spec)
            return Message(
                {arg.starts_with("-") ? "unknown option " : "unexpected argument ", Quoted(arg)});
        if (!spec->parse) {
            if (inlineValue) return Message({"option ", Quoted(arg), " takes no value"});
            options.*(spec->flag) = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc)
                return Message({"option ", Quoted(arg), " needs a value ", spec->valueName});
            value = argv[++i];
        }
        if (!spec->parse(options, value))
            return Message({"malformed value ", Quoted(value), " for ", arg, " (expected ",
                            spec->valueName, ")"});
    }
    return {};
}

template <typename Options>
void AppendOptionTableHelp(std::string& text, std::span<const OptionSpec<Options>> table) {
    for (const OptionSpec<Options>& spec : table)
        AppendOptionHelp(text, spec.alias, spec.name, spec.valueName, spec.help);
}

}  // namespace zendari
