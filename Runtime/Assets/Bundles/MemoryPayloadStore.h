// Keeps a payload in the blocks that serialized files read from. A block is allocated when its bytes arrive, so a
// false size costs nothing. Neither the blocks nor their table ever move.
#pragma once

#include "Assets/Bundles/PayloadStore.h"

#include <memory>

class MemoryPayloadStore final : public PayloadStore
{
public:
    using PayloadStore::PayloadStore;

    StreamError Finish() override;
    bool RefreshDirectory() override { return !ReadDirectoryFromBlocks(kMaximumSize); }

private:
    StreamError Store(std::span<const std::uint8_t> piece, std::size_t sizeLimit) override;
    StreamError ReadDirectoryFromBlocks(std::size_t sizeLimit);
    // As much of the range as lies in its first block.
    std::span<std::uint8_t> GetRun(std::size_t start, std::size_t end) const;

    std::vector<std::unique_ptr<std::uint8_t[]>> m_Blocks;
    std::vector<std::uint8_t*> m_BlockTable;
};
