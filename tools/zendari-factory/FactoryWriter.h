// Writing the compiled banks and the effect bank as the data folder holds
// them: Bank/ZDBank%03d.zdb (every slot a program leaves free is "new
// program", the default program) and Bank/ZDEffect.zdb. Each file is saved
// safely (a failed write leaves no half file). Single thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "FactoryContent.h"

namespace zendari::factory {

// The problems met, each naming the file; empty when every file was written.
std::vector<std::string> WriteBanks(const FactoryContent& content,
                                    const std::filesystem::path& folder);
std::vector<std::string> WriteEffectBank(const FactoryContent& content,
                                         const std::filesystem::path& folder);

}  // namespace zendari::factory
