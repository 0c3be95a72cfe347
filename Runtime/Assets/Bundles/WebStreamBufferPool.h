// The buffers that carry a download to its processing thread. A few are kept for reuse until the runtime clean-up.
// Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class WebStreamBufferPool
{
public:
    static constexpr std::size_t kBufferSize = 131072;
    using Buffer = std::unique_ptr<std::array<std::uint8_t, kBufferSize>>;

    static Buffer Take();
    static void Return(Buffer buffer);
};
