// Linking procedural materials: shared links, identifiers that collide between packages, the channel layouts of the
// composite outputs as the device draws them, inputs fixed at link time, the package's cache and the failures.
#include "Tests/Graphics/Procedural/ProceduralTest.h"

#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::array<int, 4> kRed = {255, 0, 0, 255};
constexpr std::array<int, 4> kBlue = {0, 0, 255, 255};
constexpr std::array<int, 4> kGreen = {0, 255, 0, 255};

// A second package in the same text form, with one input and one solid output that shows it. Its
// identifiers 12 and 21 are also used by the checker package, so linking the two together forces a
// collision.
constexpr const char* kGreenPackage = "substance-package 1\n"
                                      "input 12 first 3 0 1 0 1\n"
                                      "output 21 solid 12\n";

// Fixture for linking by hand. A test makes its materials, calls PackSubstances itself, checks
// what the link wrote into materials, inputs and textures, and then calls Generate where the drawn
// result matters. Because packing happens in the test's own call, the link can be inspected right
// after it, before anything has been rendered.
class PackSubstancesTest : public ProceduralTest
{
protected:
    void SetUp() override
    {
        ProceduralTest::SetUp();
        // Packing is driven by hand here; the thread only renders what is asked of it afterwards.
        Queue().StopGeneration();
    }

    // Passes kLoadingNothing, which leaves the linking to the test's own PackSubstances call. By
    // default the material gets the inputs of the checker package and no flags; tests that change
    // an input alter a copy of CheckerInputs and hand it in.
    ProceduralMaterial& MakeUnqueued(SubstanceArchive& archive, const std::vector<ProceduralTexture*>& textures,
                                     std::vector<SubstanceInput> inputs = CheckerInputs(), std::uint32_t flags = 0)
    {
        return MakeMaterial(&archive, textures, std::move(inputs), flags, ProceduralMaterial::kLoadingNothing);
    }

    // Renders the linked material on the generation thread and draws its texture.
    void Generate(ProceduralMaterial& material, ProceduralTexture& texture)
    {
        // The material must be linked by now. The thread is still running when this helper
        // returns, so a test that goes on to pack in a loop calls StopGeneration first.
        Queue().StartGeneration();
        material.RebuildTextures();
        // A failed ASSERT leaves this helper only: the draw is skipped, but the calling test goes
        // on.
        ASSERT_TRUE(PumpUntilGenerated(texture));
        DrawTextureID(texture.GetDeviceTextureID());
    }
};

TEST_F(PackSubstancesTest, MaterialsOfOnePackageShareOneLinkAndPushThePackageOnce)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& checker = MakeTexture(21);
    ProceduralTexture& gradient = MakeTexture(22);
    ProceduralMaterial& first = MakeUnqueued(archive, {&checker});
    ProceduralMaterial& second = MakeUnqueued(archive, {&gradient});
    // A mark of an earlier link goes when no input alters the texture now.
    gradient.SetStateFlags(ProceduralTexture::kStateAltered);
    LogCapture log;
    PackSubstances({&first, &second});
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(gradient.GetStateFlags() & ProceduralTexture::kStateAltered, 0u);
    ASSERT_NE(first.GetLinkedData(), nullptr);
    // Both materials were in one PackSubstances call, so they hold the same link, and it counts
    // one reference for each of them.
    EXPECT_EQ(first.GetLinkedData(), second.GetLinkedData());
    EXPECT_EQ(first.GetLinkedData()->referenceCount, 2);
    // The pushed mark lasts no longer than the PackSubstances call that sets it, so it is gone
    // once the call returns.
    EXPECT_FALSE(archive.IsPushed());
    // Pushed once, the package kept its identifiers; each texture shows a composite output of its own.
    EXPECT_EQ(gradient.GetPreShuffleID(), 22u);
    EXPECT_NE(gradient.GetLinkedOutputID(), checker.GetLinkedOutputID());

    Generate(second, gradient);
    SavePng("ProceduralGradient");
    // Row 2 is near the bottom of the drawn texture and row 61 near the top, where red has given
    // way to blue. The limits 200 and 40 leave room, since neither row lies at the very end of the
    // gradient.
    const std::array<std::uint8_t, 4> bottom = ReadPixel(32, 2);
    const std::array<std::uint8_t, 4> top = ReadPixel(32, 61);
    EXPECT_GT(bottom[0], 200);
    EXPECT_LT(bottom[2], 40);
    EXPECT_LT(top[0], 40);
    EXPECT_GT(top[2], 200);

    // Letting go takes one reference off the link, which the first material still holds, and marks
    // the inputs to be sent again: whatever renderer the material gets next has not received their
    // values.
    second.ReleaseLinkedData();
    EXPECT_EQ(first.GetLinkedData()->referenceCount, 1);
    EXPECT_EQ(second.FindInput("tiles")->flags & SubstanceInput::kSendToGenerator, SubstanceInput::kSendToGenerator);
}

TEST_F(PackSubstancesTest, IdentifiersThatCollideBetweenPackagesAreRenamedForTheMaterialOfTheSecond)
{
    SubstanceArchive& checkers = MakeArchive();
    SubstanceArchive& greens = MakeArchive(kGreenPackage);
    ProceduralTexture& checker = MakeTexture(21);
    ProceduralTexture& green = MakeTexture(21);
    ProceduralMaterial& first = MakeUnqueued(checkers, {&checker});
    // Input 12 and output 21 repeat identifiers of the checker package, here with a green value,
    // so a mix-up would be visible in the drawn colour.
    ProceduralMaterial& second = MakeUnqueued(greens, {&green}, {MakeInput({"first", 12, 3, 0, {0, 1, 0, 1}})});
    PackSubstances({&first, &second});
    ASSERT_EQ(first.GetLinkedData(), second.GetLinkedData());
    // The first package of the list keeps its identifiers; those of the second give way.
    EXPECT_EQ(checker.GetPreShuffleID(), 21u);
    EXPECT_NE(green.GetPreShuffleID(), 21u);
    // The input now has two identifiers: linkedIdentifier is the renamed one inside the shared
    // link, while internalIdentifier stays 12, the package's own. Code that talks to the link has
    // to use the former, or it would reach the other package's input.
    EXPECT_NE(second.GetInputs().front().linkedIdentifier, 12u);
    EXPECT_EQ(second.GetInputs().front().internalIdentifier, 12u);
    // Separate indices in the shared renderer mean that setting one material's colour leaves the
    // other's alone.
    EXPECT_NE(second.GetInputs().front().internalIndex, first.FindInput("first")->internalIndex);

    // Both textures are drawn through the one shared link. Output 21 must come out solid green for
    // this material and as red and blue tiles for the other.
    Generate(second, green);
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), kGreen));
    Generate(first, checker);
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), kRed));
    EXPECT_TRUE(IsNearColor(ReadPixel(50, 10), kBlue));
}

TEST_F(PackSubstancesTest, CompositeOutputsLayTheChannelsOutAsTheUsageModeAsks)
{
    struct Case
    {
        int usageMode;
        int type;
        std::array<int, 4> expected;
    };
    // The solid colour is (0.2, 0.4, 0.6, 0.8).
    const Case cases[] = {
        {0, 0, {51, 102, 153, 204}},
        // Red, green and blue from the inverted green channel, alpha from red.
        {3, 0, {153, 153, 153, 51}},
        // The green channel inverted.
        {4, 0, {51, 153, 153, 204}},
        // A texture of type 5 takes its alpha from red.
        {0, ProceduralTexture::kTypeOwnAlpha, {51, 102, 153, 51}},
    };
    // Each case gets an archive, a texture and a material of its own, so no link or cached state
    // carries over from the case before.
    for (const Case& test : cases)
    {
        SubstanceArchive& archive = MakeArchive();
        // Set after loading, which turns a usage mode of 3 into 4.
        ProceduralTexture& texture = MakeTexture(23);
        texture.SetUsageMode(test.usageMode);
        texture.SetType(test.type);
        std::vector<SubstanceInput> inputs = CheckerInputs();
        // Entry 1 is the colour that output 23 shows. In bytes, 0.2 * 255 = 51, 0.4 gives 102, 0.6
        // gives 153 and 0.8 gives 204. Inverting green gives 1 - 0.4 = 0.6, which is 153 again.
        inputs[1].value.scalar = {0.2f, 0.4f, 0.6f, 0.8f};
        // The kept copy of the first level shows the alpha, which the back buffer does not keep.
        ProceduralMaterial& material =
            MakeUnqueued(archive, {&texture}, inputs, ProceduralMaterial::kFlagKeepGeneratedPixels);
        PackSubstances({&material});
        Generate(material, texture);
        const std::array<std::uint8_t, 4> drawn = ReadPixel(32, 32);
        // Alpha is set to 255 on both sides, so this compares red, green and blue; the alpha is
        // checked on the kept pixels below.
        EXPECT_TRUE(IsNearColor({drawn[0], drawn[1], drawn[2], 255},
                                {test.expected[0], test.expected[1], test.expected[2], 255}, 2))
            << test.usageMode << " " << test.type << ": " << int(drawn[0]) << " " << int(drawn[1]) << " "
            << int(drawn[2]);
        const std::vector<std::uint8_t>& kept = texture.GetBakedData();
        // 8 * 8 pixels of 4 bytes are the first level alone. As an ASSERT it also keeps the
        // indexing below inside the vector.
        ASSERT_EQ(kept.size(), 8u * 8u * 4u);
        EXPECT_TRUE(IsNearColor({kept[0], kept[1], kept[2], kept[3]}, test.expected, 1));
        // Generate left the thread running; the next case has to pack with it stopped again.
        Queue().StopGeneration();
    }
}

TEST_F(PackSubstancesTest, ATextureOfFormatZeroIsGeneratedAsPVRTC)
{
    SubstanceArchive& archive = MakeArchive();
    // The second argument is the texture's format, 0 here.
    ProceduralTexture& texture = MakeTexture(23, 0);
    std::vector<SubstanceInput> inputs = CheckerInputs();
    inputs[1].value.scalar = {0.2f, 0.4f, 0.6f, 1.0f};
    ProceduralMaterial& material = MakeUnqueued(archive, {&texture}, inputs);
    PackSubstances({&material});
    Generate(material, texture);
    EXPECT_EQ(texture.GetUploadedFormat(), kTexFormatPVRTC_RGBA4);
    // The full chain of an 8 by 8 texture: levels of 8, 4, 2 and 1.
    EXPECT_EQ(texture.CountMipmaps(), 4);
    // Five bits a channel.
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {51, 102, 153, 255}, 5));
}

TEST_F(PackSubstancesTest, AnAlphaSourceLendsItsRedChannelAndTheInputsThatAlterIt)
{
    SubstanceArchive& archive = MakeArchive();
    // The checker's alpha is its red channel: 1 on red tiles, 0 on blue ones.
    ProceduralTexture& mask = MakeTexture(21);
    // The same number is given to SetAlphaSource below: the colour texture finds its alpha source
    // among the material's textures by type, not by identifier.
    mask.SetType(7);
    ProceduralTexture& colour = MakeTexture(22);
    colour.SetAlphaSource(7);
    std::vector<SubstanceInput> inputs = CheckerInputs();
    // Entry 3 is the tiles input. It starts out listed as altering the mask, texture 21, and not
    // the colour texture.
    inputs[3].alteredTexturesUID = {21};
    ProceduralMaterial& material =
        MakeUnqueued(archive, {&mask, &colour}, inputs, ProceduralMaterial::kFlagKeepGeneratedPixels);
    PackSubstances({&material});
    ASSERT_NE(material.GetLinkedData(), nullptr);
    EXPECT_TRUE(mask.GetStateFlags() & ProceduralTexture::kStateAltered);
    EXPECT_TRUE(colour.GetStateFlags() & ProceduralTexture::kStateAltered);
    // The colour texture borrows its alpha from the mask, so linking adds 22 where the input
    // listed 21. Without that, a change of the tiles would rebuild the mask and leave an outdated
    // alpha in the colour texture.
    EXPECT_THAT(material.FindInput("tiles")->alteredTexturesUID, testing::UnorderedElementsAre(21u, 22u));
    EXPECT_FALSE(material.FindInput("first")->alteredTexturesUID.contains(22u));

    Generate(material, colour);
    // Bottom row: a red tile, then a blue one.
    const std::vector<std::uint8_t>& kept = colour.GetBakedData();
    ASSERT_EQ(kept.size(), 8u * 8u * 4u);
    // Alpha is the fourth byte of a pixel. Index 3 belongs to pixel 0, on a red tile with red 255;
    // index 7 * 4 + 3 = 31 belongs to pixel 7, the last of the row, on a blue tile with red 0.
    EXPECT_EQ(kept[3], 255);
    EXPECT_EQ(kept[7 * 4 + 3], 0);
}

TEST_F(PackSubstancesTest, InputsFixedAtLinkTimeLeaveTheRendererUntilOneOfThemChanges)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralMaterial& material =
        MakeUnqueued(archive, {&texture}, CheckerInputs(), ProceduralMaterial::kFlagFixedAtLink);
    ProceduralTexture& otherTexture = MakeTexture(21);
    std::vector<SubstanceInput> inputs = CheckerInputs();
    // The package has no input 99. The flag excuses a missing input that is fixed at link time,
    // but not an ordinary one such as this.
    inputs.push_back(MakeInput({"missing", 99, 0, 0, {}}));
    ProceduralMaterial& other = MakeUnqueued(archive, {&otherTexture}, inputs, ProceduralMaterial::kFlagFixedAtLink);
    LogCapture log;
    PackSubstances({&material, &other});
    // One unsuitable material gives one error and is broken alone; the other material of the list
    // still gets its link.
    EXPECT_THAT(log.Errors(), ElementsAre("Failed to pack substances (SubstanceInputDesc)"));
    EXPECT_TRUE(other.IsBroken());
    EXPECT_EQ(other.GetLinkedData(), nullptr);
    ASSERT_FALSE(material.IsBroken());
    // The values of the output size and the random seed went into the link itself, so the renderer
    // has no such inputs and there is no index to find. The tiles were not fixed and keep theirs.
    EXPECT_EQ(material.FindInput("$outputsize")->internalIndex, SubstanceInput::kNotFound);
    EXPECT_EQ(material.FindInput("$randomseed")->internalIndex, SubstanceInput::kNotFound);
    EXPECT_NE(material.FindInput("tiles")->internalIndex, SubstanceInput::kNotFound);

    // Changing one links the material again on its own, with both as ordinary inputs.
    material.ApplyInputValue("$outputsize", {{2, 1, 0, 0}, {}});
    // A fixed input has no place in the renderer to take a new value. ApplyInputValue therefore
    // clears the flag and links again before it returns, which is why the new link can be checked
    // here while generation is still stopped.
    EXPECT_EQ(material.GetFlags() & ProceduralMaterial::kFlagFixedAtLink, 0u);
    ASSERT_NE(material.GetLinkedData(), nullptr);
    EXPECT_EQ(material.GetLinkedData()->referenceCount, 1);
    EXPECT_NE(material.FindInput("$outputsize")->internalIndex, SubstanceInput::kNotFound);
    Generate(material, texture);
    // The value applied was (2, 1), and each side is a power of two: 2^2 = 4 wide and 2^1 = 2
    // high.
    EXPECT_EQ(texture.GetDataWidth(), 4);
    EXPECT_EQ(texture.GetDataHeight(), 2);
}

// Either fixed input lets go of a shared link when it changes, and links its material again alone.
TEST_F(PackSubstancesTest, ChangingAnInputFixedAtLinkTimeLeavesTheSharedLink)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& firstTexture = MakeTexture(21);
    ProceduralTexture& secondTexture = MakeTexture(22);
    ProceduralMaterial& first =
        MakeUnqueued(archive, {&firstTexture}, CheckerInputs(), ProceduralMaterial::kFlagFixedAtLink);
    ProceduralMaterial& second =
        MakeUnqueued(archive, {&secondTexture}, CheckerInputs(), ProceduralMaterial::kFlagFixedAtLink);
    PackSubstances({&first, &second});
    // Kept as a bare pointer to compare with later. It stays valid after the first material lets
    // go, because the second still holds a reference.
    LinkedSubstanceData* shared = first.GetLinkedData();
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(shared->referenceCount, 2);

    first.ApplyInputValue("$randomseed", {{7, 0, 0, 0}, {}});
    EXPECT_EQ(first.GetFlags() & ProceduralMaterial::kFlagFixedAtLink, 0u);
    ASSERT_NE(first.GetLinkedData(), nullptr);
    EXPECT_NE(first.GetLinkedData(), shared);
    EXPECT_NE(first.FindInput("$randomseed")->internalIndex, SubstanceInput::kNotFound);
    // Nothing changes for the other material: it keeps the shared link, now counted once, and its
    // flag, since none of its own inputs was altered.
    EXPECT_EQ(second.GetLinkedData(), shared);
    EXPECT_EQ(shared->referenceCount, 1);
    EXPECT_EQ(second.GetFlags() & ProceduralMaterial::kFlagFixedAtLink, ProceduralMaterial::kFlagFixedAtLink);
}

// The last material to let go of a link frees it, and a destroyed material lets go of its link and its textures.
TEST_F(PackSubstancesTest, TheLastHolderFreesTheLinkAndADestroyedMaterialLetsGo)
{
    // Bytes now allocated under the Substance label. They tell whether the memory of a link is
    // still held without touching the link, which may be gone.
    const auto substanceBytes = [] {
        return MemoryManager::AllocatorForLabel(MemoryLabel::Substance)->GetAllocatedMemorySize();
    };
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& firstTexture = MakeTexture(21);
    ProceduralTexture& secondTexture = MakeTexture(22);
    ProceduralMaterial& first = MakeUnqueued(archive, {&firstTexture});
    ProceduralMaterial& second = MakeUnqueued(archive, {&secondTexture});
    // Measured once the archive, textures and materials exist, so that the differences below come
    // from the link alone.
    const std::size_t unlinked = substanceBytes();
    PackSubstances({&first, &second});
    ASSERT_NE(first.GetLinkedData(), nullptr);
    const std::size_t linked = substanceBytes();
    ASSERT_GT(linked, unlinked);

    first.ReleaseLinkedData();
    EXPECT_EQ(first.GetLinkedData(), nullptr);
    EXPECT_EQ(substanceBytes(), linked) << "the other material still holds it";
    EXPECT_EQ(second.GetLinkedData()->referenceCount, 1);
    EXPECT_EQ(secondTexture.GetOwningMaterial(), &second);
    // The reference to this material must not be used from here on. What follows reads the byte
    // count and the texture, which outlives its material and loses its owner.
    DestroySingleObject(&second);
    EXPECT_EQ(substanceBytes(), unlinked);
    EXPECT_EQ(secondTexture.GetOwningMaterial(), nullptr);
}

// The first input that cannot be fixed ends the fixing: the inputs after it stay inputs of the renderer.
TEST_F(PackSubstancesTest, AnInputThatCannotBeFixedLeavesTheLaterOnesToTheRenderer)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    std::vector<SubstanceInput> inputs = CheckerInputs();
    // An identifier that the package does not have.
    inputs.front().internalIdentifier = 99;
    ProceduralMaterial& material = MakeUnqueued(archive, {&texture}, inputs, ProceduralMaterial::kFlagFixedAtLink);
    PackSubstances({&material});
    ASSERT_NE(material.GetLinkedData(), nullptr);
    // The front input is the output size. Given identifier 99 it matches nothing in the package
    // and gets no index, yet the flag keeps the material from being broken over it.
    EXPECT_EQ(material.FindInput("$outputsize")->internalIndex, SubstanceInput::kNotFound);
    // The seed is a valid input, but it comes later in the list than the one that failed, so it
    // was not fixed and has an ordinary index in the renderer.
    EXPECT_NE(material.FindInput("$randomseed")->internalIndex, SubstanceInput::kNotFound);
    EXPECT_EQ(GetSubstancePlatformCode(), 19u);
}

// A link that no material of the list takes is freed with its renderer.
TEST_F(PackSubstancesTest, ALinkThatNoMaterialTakesIsFreed)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    // Only a material whose link-time inputs are fixed may lack them in its renderer.
    std::vector<SubstanceInput> inputs = CheckerInputs();
    inputs.front().internalIdentifier = 99;
    ProceduralMaterial& material = MakeUnqueued(archive, {&texture}, inputs);
    // The link is made first and the material fails to take it afterwards. With no holder left its
    // memory has to be given back, so the count must return to this value.
    const std::size_t before = MemoryManager::AllocatorForLabel(MemoryLabel::Substance)->GetAllocatedMemorySize();
    LogCapture log;
    PackSubstances({&material});
    EXPECT_THAT(log.Errors(), ElementsAre("Failed to pack substances (SubstanceInputDesc)"));
    EXPECT_TRUE(material.IsBroken());
    EXPECT_EQ(MemoryManager::AllocatorForLabel(MemoryLabel::Substance)->GetAllocatedMemorySize(), before);
}

TEST_F(PackSubstancesTest, InputsFixedAtLinkTimeGiveTheirValuesTowardZeroToTheLinkedData)
{
    struct Case
    {
        std::array<float, 4> outputSize;
        int width;
        int height;
    };
    // The output size is a power of two of each scalar, as an integer.
    const Case cases[] = {{{3, 3, 0, 0}, 8, 8}, {{2.9f, 1.9f, 0, 0}, 4, 2}, {{1, 2, 0, 0}, 2, 4}};
    for (const Case& test : cases)
    {
        SubstanceArchive& archive = MakeArchive();
        ProceduralTexture& texture = MakeTexture(21);
        std::vector<SubstanceInput> inputs = CheckerInputs();
        // The front input is the output size, one of those whose value goes into the link when the
        // flag is set.
        inputs.front().value.scalar = test.outputSize;
        ProceduralMaterial& material = MakeUnqueued(archive, {&texture}, inputs, ProceduralMaterial::kFlagFixedAtLink);
        PackSubstances({&material});
        ASSERT_NE(material.GetLinkedData(), nullptr);
        Generate(material, texture);
        // Toward zero, 2.9 becomes 2 and gives 2^2 = 4, and 1.9 becomes 1 and gives 2; rounding to
        // nearest would give 8 and 4. The pair (1, 2) gives 2 by 4, which shows that the width
        // comes from the first scalar.
        EXPECT_EQ(texture.GetDataWidth(), test.width) << test.outputSize[0];
        EXPECT_EQ(texture.GetDataHeight(), test.height) << test.outputSize[1];
        Queue().StopGeneration();
    }
}

TEST_F(PackSubstancesTest, ABrokenMaterialOfTheListIsLeftOutOfTheLink)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& brokenTexture = MakeTexture(21);
    ProceduralMaterial& broken = MakeUnqueued(archive, {&brokenTexture});
    // Marked before packing, so the material has to be passed over in silence: no error, no link
    // and no share in the reference count, even though it asks for the same output as the other.
    broken.AddFlags(ProceduralMaterial::kFlagBroken);
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralMaterial& material = MakeUnqueued(archive, {&texture});
    LogCapture log;
    PackSubstances({&broken, &material});
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(broken.GetLinkedData(), nullptr);
    ASSERT_NE(material.GetLinkedData(), nullptr);
    EXPECT_EQ(material.GetLinkedData()->referenceCount, 1);
}

TEST_F(PackSubstancesTest, AMaterialThatSharesItsPrototypeTakesTheCachedLinkWithoutLinkingAgain)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralMaterial& material =
        MakeUnqueued(archive, {&texture}, CheckerInputs(), ProceduralMaterial::kFlagSharedLinkedData);
    LogCapture log;
    PackSubstances({&material});
    ASSERT_NE(material.GetLinkedData(), nullptr);
    EXPECT_TRUE(archive.HasLinkedData("Procedural"));
    EXPECT_EQ(material.GetLinkedData()->data, archive.GetLinkedData("Procedural"));
    // The block belongs to the archive, which keeps it under this name. The link must not own it,
    // or releasing the link would free memory that the archive still hands out.
    EXPECT_FALSE(material.GetLinkedData()->ownsData);

    // Releasing drops the link but leaves the archive's block in place, so packing again ends up
    // at the same address, with a new renderer made from it.
    material.ReleaseLinkedData();
    PackSubstances({&material});
    EXPECT_TRUE(log.IsEmpty());
    ASSERT_NE(material.GetLinkedData(), nullptr);
    EXPECT_EQ(material.GetLinkedData()->data, archive.GetLinkedData("Procedural"));
    // The renderer was made from the cached block, which states its own size.
    Generate(material, texture);
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), kRed));

    // Drops whatever was logged so far, so the one warning expected below can come from the save
    // alone.
    log.Clear();
    // A name that already has data is refused: the result is 0 and a warning is logged.
    EXPECT_EQ(archive.SaveLinkedData("Procedural", archive.GetLinkedData("Procedural"), 4), 0);
    EXPECT_THAT(log.Warnings(), ElementsAre("Trying to save linked substance data to a package that already has it"));
}

TEST_F(PackSubstancesTest, InputIdentifiersAreLearntFromThePackageWhenTheMaterialLacksThem)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    std::vector<SubstanceInput> inputs = CheckerInputs();
    // Zero counts as an identifier not yet known, which makes packing look it up in the package.
    for (SubstanceInput& input : inputs)
        input.internalIdentifier = 0;
    ProceduralMaterial& material = MakeUnqueued(archive, {&texture}, inputs);
    PackSubstances({&material});
    ASSERT_NE(material.GetLinkedData(), nullptr);
    std::vector<std::uint32_t> identifiers;
    for (const SubstanceInput& input : material.GetInputs())
        identifiers.push_back(input.internalIdentifier);
    // The identifiers arrive in the inputs themselves, 11 to 15 in the order of CheckerInputs, and
    // stay there after linking.
    EXPECT_THAT(identifiers, ElementsAre(11u, 12u, 13u, 14u, 15u));
}

TEST_F(PackSubstancesTest, MaterialsThatCannotBeLinkedAreBrokenWithTheirMessage)
{
    struct Case
    {
        const char* package;
        std::uint32_t output;
        int format;
        bool knownIdentifiers;
        const char* message;
    };
    // The same bad package fails at two different steps. With an identifier unknown, the package
    // is read first to learn it, and that gives the first message. With all of them known this
    // step is skipped, and the failure comes when the package is pushed. In the last case the
    // package is good, but output 99 is not in it.
    const Case cases[] = {
        {"not a package", 21, 1, false, "Failed to initialize substance linker"},
        {"not a package", 21, 1, true, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"},
        // An output that the package lacks.
        {kCheckerPackage, 99, 1, true, "Failed to pack substance (ShuffleOutputs)"},
    };
    for (const Case& test : cases)
    {
        SubstanceArchive& archive = MakeArchive(test.package);
        ProceduralTexture& texture = MakeTexture(test.output, test.format);
        std::vector<SubstanceInput> inputs = CheckerInputs();
        // One unknown identifier is enough to have the package read before linking.
        if (!test.knownIdentifiers)
            inputs.front().internalIdentifier = 0;
        ProceduralMaterial& material = MakeUnqueued(archive, {&texture}, inputs);
        LogCapture log;
        PackSubstances({&material});
        // Exactly one message for each case: after the first failing step no further step reports
        // an error of its own.
        EXPECT_THAT(log.Errors(), ElementsAre(test.message));
        EXPECT_TRUE(material.IsBroken()) << test.message;
        EXPECT_EQ(material.GetLinkedData(), nullptr);
        // A failed link also has to leave the package unmarked, wherever it stopped.
        EXPECT_FALSE(archive.IsPushed());
        // A broken material is ignored by the queue from then on.
        material.RebuildTextures();
        // Generation is stopped, so a request that had been queued would still be waiting here and
        // the queue would not be idle.
        EXPECT_TRUE(Queue().IsIdle());
    }
}
} // namespace
