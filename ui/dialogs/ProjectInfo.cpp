// The project information texts in the project file's closing blocks.
#include "ProjectInfo.h"

#include <algorithm>
#include <span>
#include <string>

#include "ProgramStore.h"
#include "StoredText.h"

namespace zendari {

namespace {

// The three blocks in file order.
template <typename Byte>
std::span<Byte> Block(std::span<Byte> blocks, int which) {
    // The offsets are running sums of the sizes: 0, 64 and 128. The notes therefore take bytes 128
    // to 1023, and the store's blocks must span at least 1024 bytes.
    constexpr std::size_t offsets[] = {0, projectTitleChars, projectTitleChars + projectUrlChars};
    constexpr std::size_t sizes[] = {projectTitleChars, projectUrlChars, projectInfoChars};
    return blocks.subspan(offsets[which], sizes[which]);
}

QString TextOf(std::span<const uint8_t> block) {
    // Without a zero the search ends at the block's own end, so a title of 64 full bytes is read
    // whole and does not run on into the address.
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    const std::string bytes(block.begin(), end);
    return FromStoredText(bytes);
}

void SetText(std::span<uint8_t> block, const QString& text) {
    const std::string bytes = ToStoredText(text);
    // Clearing the whole block first removes the tail of a longer old text. The copy then stops at
    // the block's size: 70 bytes for the title store the first 64.
    std::fill(block.begin(), block.end(), uint8_t{0});
    std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
}

}  // namespace

ProjectInfo ReadProjectInfo(const ProgramStore& store) {
    const std::span<const uint8_t> blocks(store.projectTailBlocks);
    return {TextOf(Block(blocks, 0)), TextOf(Block(blocks, 1)), TextOf(Block(blocks, 2))};
}

void WriteProjectInfo(ProgramStore& store, const ProjectInfo& info) {
    const std::span<uint8_t> blocks(store.projectTailBlocks);
    SetText(Block(blocks, 0), info.title);
    SetText(Block(blocks, 1), info.url);
    SetText(Block(blocks, 2), info.info);
}

}  // namespace zendari
