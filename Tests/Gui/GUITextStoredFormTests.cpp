// The stored form of a GUI text, as bytes written out by hand.
#include "Gui/GUIStyle.h"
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

namespace
{
using GUIStyleStoredForm = GUILayerTest;

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A style stores its name, its eight states, its four offsets, then its font settings, flags and sizes, in that
// order and aligned after the name and after each pair of flags; a new style reads its defaults back.
TEST_F(GUIStyleStoredForm, AStyleStoresItsFieldsInTheirStoredOrder)
{
    GUIStyle style;
    style.m_Name = "ab";
    style.m_Hover.m_TextColor = {0.5f, 0.25f, 1.0f, 0.75f};
    style.m_Border = {1, 2, 3, 4};
    style.m_Margin = {5, 6, 7, 8};
    style.m_Padding = {9, 10, 11, 12};
    style.m_Overflow = {13, 14, 15, 16};
    style.m_FontSize = 17;
    style.m_FontStyle = 2;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_TextClipping = 1;
    style.m_ImagePosition = 3;
    style.m_ContentOffset = {1.5f, -2.0f};
    style.m_FixedWidth = 20.0f;
    style.m_FixedHeight = 21.0f;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;

    const Bytes black = Pack(std::int32_t{0}, std::int32_t{0}, 0.0f, 0.0f, 0.0f, 1.0f);
    const Bytes expected = Joined({
        Pack(std::int32_t{2}, 'a', 'b', std::uint8_t{0}, std::uint8_t{0}),
        black,
        Pack(std::int32_t{0}, std::int32_t{0}, 0.5f, 0.25f, 1.0f, 0.75f),
        black,
        black,
        black,
        black,
        black,
        black,
        Pack(std::int32_t{1}, std::int32_t{2}, std::int32_t{3}, std::int32_t{4}, std::int32_t{5}, std::int32_t{6},
             std::int32_t{7}, std::int32_t{8}, std::int32_t{9}, std::int32_t{10}, std::int32_t{11}, std::int32_t{12},
             std::int32_t{13}, std::int32_t{14}, std::int32_t{15}, std::int32_t{16}),
        Pack(std::int32_t{0}, std::int32_t{0}),                   // no font
        Pack(std::int32_t{17}, std::int32_t{2}, std::int32_t{4}), // size, style, alignment
        Pack(std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}),
        Pack(std::int32_t{1}, std::int32_t{3}, 1.5f, -2.0f, 20.0f, 21.0f),
        Pack(std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{0}),
    });
    EXPECT_EQ(Store(style), expected);

    const GUIStyle fresh = Load<GUIStyle>(Store(GUIStyle{}));
    EXPECT_EQ(fresh.m_Normal.m_TextColor, (ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(fresh.m_RichText);
    EXPECT_TRUE(fresh.m_StretchWidth);
    EXPECT_FALSE(fresh.m_StretchHeight);
    const GUIStyle loaded = Load<GUIStyle>(expected);
    EXPECT_EQ(loaded.m_FontSize, 17);
    EXPECT_EQ(loaded.m_FontStyle, 2);
    EXPECT_EQ(loaded.m_ContentOffset, Vector2f(1.5f, -2.0f));
}
} // namespace
