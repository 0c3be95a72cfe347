// The stored form of a GUI text, as bytes written out by hand.
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Tests/Gui/GUILayerTest.h"
#include "Tests/Objects/Transfer/StoredForm.h"

namespace
{
using GUITextStoredForm = GUILayerTest;

// What a new text stores, which is what a scene that leaves out a field gets: rich text and pixel-correct mode on,
// white, upper left and left aligned, single spaced with tabs of 4.
TEST_F(GUITextStoredForm, ANewTextStoresItsDefaults)
{
    GUIText& text = *CreateObject<GUIText>();
    text.ResetDefaults();
    dynamic_array<std::uint8_t> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(sink, kNoTransferFlags);
    text.TransferWrite(transfer);
    transfer.FinishWriting();

    const Bytes expected = Pack(std::int32_t{0}, std::int32_t{0},                                   // m_GameObject
                                std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, // enabled, pad
                                std::int32_t{0}, std::int16_t{0}, std::int16_t{0}, // no text, anchor, alignment
                                0.0f, 0.0f, 1.0f, 4.0f, // pixel offset, line spacing, tab size
                                std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, // font, material
                                std::int32_t{0}, std::int32_t{0}, // font size and style
                                std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255},
                                std::uint8_t{1}, std::uint8_t{1}); // pixel correct, rich text
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), expected);
}
} // namespace
