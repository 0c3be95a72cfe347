// Feeds arbitrary bytes to the rich text markup parser as UTF-16 code units. Every record it keeps must lie inside
// the text and the records must nest; a crash, a hang or a record outside the text fails.
#include "Text/TextMarkup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    std::vector<TextFormatChange> records;
    ParseTextMarkup(text, records);
    int depth = 0;
    for (const TextFormatChange& record : records)
    {
        if (record.start < 0 || record.length < 0 || record.start + record.length > static_cast<int>(text.size()) ||
            record.size < 0 || record.materialIndex < 0)
            std::abort();
        depth += (record.flags & TextFormatFlags::kClosing) ? -1 : 1;
        if (depth < 0)
            std::abort();
    }
    if (depth != 0)
        std::abort();
    return 0;
}
