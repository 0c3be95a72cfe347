// Gradients and curves as they come out of files, which may be damaged or hold the keys in a resource image.
#include "Core/Math/AnimationCurve.h"
#include "Core/Math/Gradient.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;

namespace
{
// Two keys at times 0 and 1 with values 1 and 3, so the middle of the curve is 2.
constexpr Keyframe kFirstKey{0, 1};
constexpr Keyframe kLastKey{1, 3};

// Reads curves whose stream holds a count and an offset while the keys lie in an image. The image
// is a member because the curves handed out may point into it.
class ImageBackedCurveTest : public testing::Test
{
protected:
    AnimationCurve ReadCurve(int offset) const
    {
        // The second wrap mode governs times after the last key, so 1.5 repeats as 0.5; clamped,
        // it would give 3.
        const Bytes bytes = Pack(2, offset, CurveWrapMode::Clamp, CurveWrapMode::Repeat);
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
        transfer.SetResourceImages({nullptr, &m_Image, nullptr});
        transfer.SetActiveResourceImage(ResourceImageKind::General);
        AnimationCurve curve;
        transfer.Transfer(curve, "curve");
        transfer.End();
        return curve;
    }

    // Skips the first two keys and the single byte '-', which puts the second copy of the keys at
    // an odd distance from the start.
    static constexpr int kMisalignedOffset = 2 * sizeof(Keyframe) + 1;

    // The order of these members matters: m_Image is initialised from both m_Folder and m_Bytes.
    TemporaryFolder m_Folder;
    const Bytes m_Bytes = Pack(kFirstKey, kLastKey, '-', kFirstKey, kLastKey);
    const ResourceImage m_Image{m_Folder.Write("level.res", std::string(m_Bytes.begin(), m_Bytes.end())),
                                /*streamed=*/false};
};
} // namespace

TEST(StoredGradient, KeyCountsAreBroughtIntoRange)
{
    const std::array<ColorRGBA, Gradient::kMaxKeys> keys{{{1, 2, 3, 4}, {5, 6, 7, 8}}};
    const std::array<std::uint16_t, Gradient::kMaxKeys> times{10, 20};
    // Claims 200 colour keys and one alpha key; the last two bytes are zero and serve as padding.
    const std::array<std::uint8_t, 4> countsAndPadding{200, 1};

    const auto gradient = Load<Gradient>(Pack(keys, times, times, countsAndPadding));

    EXPECT_EQ(gradient.GetColorTimes().size(), Gradient::kMaxKeys);
    // A single alpha key becomes two, at both ends of the range. They carry the alpha 4 of the
    // first key, so it holds at time 20 and at the end as well.
    EXPECT_THAT(gradient.GetAlphaTimes(), ElementsAre(0, 65535));
    EXPECT_EQ(gradient.Evaluate(IntegerToNormalized(times[1])), (ColorRGBA{5, 6, 7, 4}));
    EXPECT_EQ(gradient.Evaluate(1).a, 4);
    // Eight colours of four bytes, sixteen times of two, two counts and two bytes of padding: 32 +
    // 32 + 2 + 2 = 68.
    EXPECT_EQ(Store(gradient).size(), 68u);
    // Counts already brought into range must come through a second load unchanged.
    EXPECT_EQ(Load<Gradient>(Store(gradient)), gradient);

    // The same with the roles swapped, as the two counts are handled separately.
    const std::array<std::uint8_t, 4> tooManyAlphaKeys{1, 200};
    const auto alphas = Load<Gradient>(Pack(keys, times, times, tooManyAlphaKeys));
    EXPECT_THAT(alphas.GetColorTimes(), ElementsAre(0, 65535));
    EXPECT_EQ(alphas.GetAlphaTimes().size(), Gradient::kMaxKeys);
}

// The stored form: eight keys, their colour times, their alpha times and the two counts, aligned to four bytes.
TEST(StoredGradient, FieldsComeInTheirFileOrder)
{
    Gradient gradient;
    TypeTree tree;
    Describe(gradient, tree);
    EXPECT_EQ(tree.GetType(), "GradientNEW");
    // Lists all colours first, then all colour times, then all alpha times. The bar marks
    // alignment, which must follow the last field and no other.
    std::string expected;
    for (const char* list : {"ColorRGBA key", "UInt16 ctime", "UInt16 atime"})
    {
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            expected += list + std::to_string(i) + ", ";
    }
    expected += "UInt8 m_NumColorKeys, UInt8 m_NumAlphaKeys |";
    std::string fields;
    for (const TypeTree& field : tree.m_Children)
    {
        fields += std::string(field.GetType()) + " " + std::string(field.GetName());
        fields += (field.m_MetaFlags & kMetaAlignAfter) != 0 ? " |" : ", ";
    }
    EXPECT_EQ(fields, expected);
}

TEST_F(ImageBackedCurveTest, KeysAreUsedInPlaceUnlessMisaligned)
{
    const AnimationCurve curve = ReadCurve(0);
    // Equal addresses prove that the keys were not copied.
    EXPECT_EQ(static_cast<const void*>(curve.GetKeys().data()), m_Image.GetBytes().data());
    EXPECT_EQ(curve.Evaluate(1.5f), 2);
    // Keys at the odd offset cannot be used where they lie, but the curve must give the same
    // value: 1.5 wraps to 0.5, halfway between 1 and 3.
    EXPECT_EQ(ReadCurve(kMisalignedOffset).Evaluate(1.5f), 2);
}

TEST_F(ImageBackedCurveTest, NoEditReachesTheImage)
{
    AnimationCurve other;
    other.AddKey({7, 7});
    // Each edit starts from a curve that still points into the image and changes its first key.
    // SmoothTangents leaves time and value alone, so there the difference lies in the tangents.
    // The last edit loads over such a curve, which must not write the new key into the old memory.
    const std::function<void(AnimationCurve&)> edits[] = {
        [](AnimationCurve& curve) { curve.RemoveKeys(0, 1); },
        [](AnimationCurve& curve) {
            curve.MoveKey(0, {5, 5});
        },
        [](AnimationCurve& curve) { curve.SmoothTangents(0, 0); },
        [&](AnimationCurve& curve) { curve.SetKeys(other.GetKeys()); },
        [&](AnimationCurve& curve) { curve = other; },
        [&](AnimationCurve& curve) { curve = Load(Store(other), std::move(curve)); },
    };
    for (const auto& edit : edits)
    {
        // Read anew for each edit, so that no edit finds a curve that already owns its keys.
        AnimationCurve curve = ReadCurve(0);
        edit(curve);
        EXPECT_NE(curve.GetKeys().front(), kFirstKey);
        // Compared with the bytes the file was written from, which no curve has access to.
        EXPECT_THAT(m_Image.GetBytes(), testing::ElementsAreArray(m_Bytes));
    }
}
