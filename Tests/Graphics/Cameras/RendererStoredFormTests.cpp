#include "Objects/Transfer/TypeTreeTransfer.h"
#include "Tests/Graphics/Cameras/CameraTest.h"
#include "Tests/Objects/Transfer/StoredForm.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// A detached renderer with every stored field away from its default, as bytes written out by hand.
const Bytes kStoredRenderer = [] {
    Bytes bytes = Pack(std::int32_t{0}, std::int32_t{0}); // m_GameObject: none
    for (const std::uint8_t flag : {std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{7}})
        bytes.push_back(flag);                      // enabled, casts, receives, lightmap
    const Bytes rest = Pack(2.0f, 3.0f, 4.0f, 5.0f, // m_LightmapTilingOffset
                            std::int32_t{2}, std::int32_t{0}, std::int32_t{0}, std::int32_t{0},
                            std::int32_t{0},                                     // m_Materials: two, none
                            std::int32_t{2}, std::uint32_t{1}, std::uint32_t{0}, // m_SubsetIndices
                            std::int32_t{0}, std::int32_t{0},                    // m_StaticBatchRoot
                            std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, // light probes, pad
                            std::int32_t{0}, std::int32_t{0});                                  // m_LightProbeAnchor
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}();
} // namespace

TEST_F(CameraTest, TheRendererStoresItsFieldsInOrderWithFlagsPackedAndTheLightProbeFlagPadded)
{
    auto& renderer = *CreateObject<BoxRenderer>();
    renderer.SetCastShadows(false);
    renderer.SetLightmapIndexInt(7);
    renderer.SetLightmapTilingOffset({2.0f, 3.0f, 4.0f, 5.0f});
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndices({1, 0});
    {
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer write(sink, kNoTransferFlags);
        renderer.TransferWrite(write);
        write.FinishWriting();
        // Everything but the light-probe flag, which stays off here.
        Bytes expected = kStoredRenderer;
        expected[expected.size() - 12] = 0;
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), expected);
    }

    auto& loaded = *CreateObject<BoxRenderer>();
    MemoryCacheReader source({kStoredRenderer.data(), kStoredRenderer.size()});
    BinaryReadTransfer read(source, 0, kStoredRenderer.size(), kNoTransferFlags);
    loaded.TransferRead(read);
    EXPECT_EQ(read.End(), kStoredRenderer.size());
    EXPECT_FALSE(loaded.GetCastShadows());
    EXPECT_TRUE(loaded.GetReceiveShadows());
    EXPECT_EQ(loaded.GetLightmapIndex(), 7);
    EXPECT_EQ(loaded.GetLightmapTilingOffset(), (Vector4f{2.0f, 3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(loaded.GetMaterialCount(), 2);
    EXPECT_THAT(loaded.GetSubsetIndices(), ElementsAre(1, 0));

    // A stored table shorter than the materials is filled up when the load is checked, each new entry its own index.
    Bytes threeMaterials = kStoredRenderer;
    constexpr std::size_t kMaterialCount = 28;
    threeMaterials[kMaterialCount] = 3;
    threeMaterials.insert(threeMaterials.begin() + kMaterialCount + 4 + 16, 8, std::uint8_t{0});
    auto& fitted = *CreateObject<BoxRenderer>();
    MemoryCacheReader threeSource({threeMaterials.data(), threeMaterials.size()});
    BinaryReadTransfer readThree(threeSource, 0, threeMaterials.size(), kNoTransferFlags);
    fitted.TransferRead(readThree);
    EXPECT_THAT(fitted.GetSubsetIndices(), ElementsAre(1, 0));
    fitted.CheckConsistency();
    EXPECT_THAT(fitted.GetSubsetIndices(), ElementsAre(1, 0, 2));

    TypeTree tree;
    TypeTreeTransfer describe(tree, kNoTransferFlags, &renderer, sizeof(renderer));
    renderer.TransferTypeTree(describe);
    const std::string outline = Outline(tree);
    EXPECT_THAT(outline, HasSubstr("bool m_Enabled 1 #1, bool m_CastShadows 1, bool m_ReceiveShadows 1, "
                                   "UInt8 m_LightmapIndex 1 #1, Vector4f m_LightmapTilingOffset 16 #200001"));
    EXPECT_THAT(outline, HasSubstr("vector m_Materials -1 {Array Array -1 {SInt32 size 4, PPtr<Material> data 8"));
    EXPECT_THAT(outline, HasSubstr("vector m_SubsetIndices -1 #1 {Array Array -1 #1 {SInt32 size 4 #1, UInt32 data 4"));
    EXPECT_THAT(outline, HasSubstr("PPtr<Transform> m_StaticBatchRoot 8 #1"));
    EXPECT_THAT(outline, HasSubstr("bool m_UseLightProbes 1 #4000, PPtr<Transform> m_LightProbeAnchor 8"));
}

// A registered renderer whose stored switch is read as off leaves the scene: at once when it is loaded as an
// animation loads what it wrote, at the next pending pass when it is loaded as from a file.
TEST_F(CameraTest, ARendererLoadedSwitchedOffLeavesTheScene)
{
    for (const LoadMode mode : {LoadMode::Default, LoadMode::FromFile})
    {
        BoxRenderer& renderer = MakeRenderer("Shown", {});
        Renderer::UpdatePendingRenderers();
        ASSERT_TRUE(renderer.IsInScene());
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer write(sink, kNoTransferFlags);
        renderer.TransferWrite(write);
        write.FinishWriting();
        constexpr std::size_t kEnabled = 8;
        ASSERT_EQ(buffer[kEnabled], 1);
        buffer[kEnabled] = 0;
        MemoryCacheReader source({buffer.data(), buffer.size()});
        BinaryReadTransfer read(source, 0, buffer.size(), kNoTransferFlags);
        renderer.TransferRead(read);
        ASSERT_EQ(renderer.GetGameObject()->QueryComponent(ClassID{212}), &renderer);
        renderer.OnLoaded(mode);
        EXPECT_EQ(renderer.IsInScene(), mode == LoadMode::FromFile);
        Renderer::UpdatePendingRenderers();
        EXPECT_FALSE(renderer.IsInScene());
        EXPECT_FALSE(renderer.IsRendererEnabled());
    }
}
