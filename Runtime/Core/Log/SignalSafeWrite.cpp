/*
 * Repeats the write call on what is left of the text until nothing remains or a call fails.
 */
#include "Core/Log/SignalSafeWrite.h"

#include <cstddef>

#include <unistd.h>

void WriteSignalSafe(int descriptor, std::string_view text)
{
    while (!text.empty())
    {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}
