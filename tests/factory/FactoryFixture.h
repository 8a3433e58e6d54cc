// Shared pieces of the factory tests: where the sources and the built data
// folder are, the bank files read through the store's own reader, what the
// sources say about how each program is heard, and one table set for every
// render of a test program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BankFile.h"
#include "CommandSupport.h"
#include "FactoryCompiler.h"
#include "FactorySource.h"
#include "FileSafety.h"
#include "FileSupport.h"
#include "Instrument.h"
#include "ProgramCompiler.h"
#include "ProjectSession.h"
#include "TestSupport.h"

namespace zendari::test {

inline std::filesystem::path FactorySources() {
    return ZENDARI_FACTORY_SOURCES;
}
inline std::filesystem::path FactoryData() {
    return ZENDARI_FACTORY_DATA;
}

// A bank file of the built data folder; empty entries when it cannot be read.
inline std::unique_ptr<Bank> BuiltBank(int number) {
    auto bank = std::make_unique<Bank>();
    const auto image = ReadFileImage(BankFilePath(FactoryData(), number), bankFileBytes);
    if (image) ReadBankImage(*image, DefaultLabels(), *bank);
    return bank;
}

// The numbers (1-based) of a built bank's entries that hold a factory program.
inline std::vector<int> UsedPrograms(int number) {
    const std::unique_ptr<Bank> bank = BuiltBank(number);
    std::vector<int> used;
    for (int n = 0; n < programsPerBank; ++n)
        if (NameText(bank->names[n]) != "new program") used.push_back(n + 1);
    return used;
}

// pitched / tail of every program of the sources, by name.
inline const std::map<std::string, factory::ProgramNotes>& SourceNotes() {
    static const auto* notes = [] {
        factory::SourceSet set;
        factory::Diagnostics d;
        for (const std::string& file : factory::FactorySourceFiles(FactorySources()))
            factory::ParseSourceFile(file, set, d);
        return new std::map<std::string, factory::ProgramNotes>(factory::ReadProgramNotes(set, d));
    }();
    return *notes;
}

// An instrument at `rate` with the template of the built data folder opened,
// as "New project" does.
template <int rate>
struct TemplateOf {
    Instrument in = CreateInstrument(rate, 0, &SharedTables());
    ProjectLoad load;
    TemplateOf() {
        in.programs->baseFolder = FactoryData();
        ProjectSession session;
        load = NewProject(*in.programs, session);
    }
};

// Runs zendari-render with `arguments` into a temporary 16-bit WAV file and
// returns both channels mixed to one (full scale 1.0); the file is removed.
inline std::vector<float> RenderWithTheTool(const std::string& arguments) {
    const std::string out = TempPath("factory-render.wav");
    const CommandResult r =
        RunCommand(std::string(ZENDARI_RENDER_BINARY) + " " + arguments + " -o " + out + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    const Bytes b = LoadBytes(out);
    std::remove(out.c_str());
    constexpr std::size_t header = 56;  // 16-bit stereo PCM
    std::vector<float> mono;
    for (std::size_t i = header; i + 3 < b.size(); i += 4)
        mono.push_back((float(int16_t(U16(b, i))) + float(int16_t(U16(b, i + 2)))) / 65536.0f);
    return mono;
}

}  // namespace zendari::test
