// Procedural materials: how values are normalised and stored, when references break a material, the "$time"
// input, the stored form against bytes laid out by hand, and clones that share their textures until they rebuild.
#include "Tests/Graphics/Procedural/ProceduralTest.h"

#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transfer/TypeTreeTransfer.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

namespace
{
using testing::ElementsAre;

// The base fixture supplies objects, device and queue; this one also stops the generation thread.
// Requests therefore stay in the queue, where CountWaiting can count them, and a test that needs
// generated pixels calls StartGeneration itself.
class ProceduralMaterialTest : public ProceduralTest
{
protected:
    // The base runs first because it creates the substance processing, and the queue is touched
    // only after that.
    void SetUp() override
    {
        ProceduralTest::SetUp();
        Queue().StopGeneration();
    }

    // Serialises an object through its own TransferWrite with no transfer flags. The result is
    // copied out after FinishWriting, so the bytes are those of the completed stream and can be
    // compared with a layout packed by hand.
    static Bytes Write(Object& object)
    {
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer write(sink, kNoTransferFlags);
        object.TransferWrite(write);
        write.FinishWriting();
        return Bytes(buffer.begin(), buffer.end());
    }

    // Fills an existing object from bytes produced by Write or patched by a test. The reader is
    // handed a pointer and a size, so the bytes have to stay alive until End. Callers run
    // ResetDefaults on the object first.
    static void Read(Object& object, const Bytes& bytes)
    {
        MemoryCacheReader source({bytes.data(), bytes.size()});
        BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
        object.TransferRead(read);
        read.End();
    }
};

// A stored string: its length, its bytes, then padding to 4.
Bytes PackString(const std::string& text)
{
    // The length counts only the characters, while the padding is worked out on the whole buffer.
    // "tiles" gives 4 bytes of length, 5 characters and 3 zeros, 12 bytes in all; "Moss" gives 4
    // and 4 and needs no padding.
    Bytes bytes = Pack(static_cast<std::int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    return bytes;
}

// Concatenates the parts in the order given and adds no padding between them, so each part must
// already have its final size.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Each row builds a new material with a single input called "value", sends the given numbers
// through SetInputValue and compares all four stored components exactly. A new kind or rule needs
// only a new row.
TEST_F(ProceduralMaterialTest, ValuesAreNormalisedByTheKindOfTheirInput)
{
    // The first five fields describe the input, "given" is what the caller passes and "stored" is
    // what the input must hold afterwards.
    struct Case
    {
        int type;
        int internalType;
        std::uint32_t flags;
        float minimum;
        float maximum;
        std::array<float, 4> given;
        std::array<float, 4> stored;
        // Defaulted, so that rows without enumeration items can leave it out.
        std::vector<SubstanceEnumItem> items = {};
    };
    // These two bounds span the whole float range. With kClamp set on an integer they go beyond
    // what an integer holds, so 1e20 ends at the largest 32-bit integer, 2147483647, which as a
    // float is 2147483648.
    constexpr float kLow = std::numeric_limits<float>::lowest();
    constexpr float kHigh = std::numeric_limits<float>::max();
    const std::vector<SubstanceEnumItem> twoAndFive = {{2, "two"}, {5, "five"}};
    // Some rows are easy to misread. For the enumeration, 4.6 is cut to 4, which is no item, and 2
    // is stored although 5 is nearer. For integers, -2.2 plus a half is -1.7, which truncates to
    // -1 and not to -2. With bounds 1.7 and 3.6 an integer is held between 1 and 3, since the
    // bounds are cut and not rounded.
    const Case cases[] = {
        // An enumeration of {2, 5} looks at the integer part of the value.
        {SubstanceInput::kTypeEnumeration, 4, 0, kLow, kHigh, {3, 0, 0, 0}, {2, 0, 0, 0}, twoAndFive},
        {SubstanceInput::kTypeEnumeration, 4, 0, kLow, kHigh, {5, 0, 0, 0}, {5, 0, 0, 0}, twoAndFive},
        {SubstanceInput::kTypeEnumeration, 4, 0, kLow, kHigh, {4.6f, 0, 0, 0}, {2, 0, 0, 0}, twoAndFive},
        // One without items is an ordinary integer.
        {SubstanceInput::kTypeEnumeration, 4, 0, kLow, kHigh, {2.5f, 0, 0, 0}, {3, 0, 0, 0}},
        // Integers round half up, truncating toward zero after adding a half.
        {1, 4, 0, kLow, kHigh, {2.5f, 0, 0, 0}, {3, 0, 0, 0}},
        {1, 4, 0, kLow, kHigh, {-0.7f, 0, 0, 0}, {0, 0, 0, 0}},
        {1, 8, 0, kLow, kHigh, {1.4f, 2.6f, 7.0f, 9.0f}, {1, 3, 0, 0}},
        {1, 9, 0, kLow, kHigh, {1.4f, 1.6f, 7.0f, 9.0f}, {1, 2, 7, 0}},
        {1, 10, 0, kLow, kHigh, {1.4f, 1.6f, -2.2f, 9.5f}, {1, 2, -1, 10}},
        // Clamped floats and integers; the bounds of a whole float range saturate.
        {1, 0, SubstanceInput::kClamp, 0, 1, {1.5f, 0, 0, 0}, {1, 0, 0, 0}},
        {1, 0, SubstanceInput::kClamp, 0, 1, {-2.0f, 0, 0, 0}, {0, 0, 0, 0}},
        {1, 0, SubstanceInput::kClamp, 2, 4, {5.0f, 0, 0, 0}, {4, 0, 0, 0}},
        {1, 8, SubstanceInput::kClamp, 1, 3, {-4.0f, 3.6f, 0, 0}, {1, 3, 0, 0}},
        // Integers clamp to the integer parts of the bounds.
        {1, 8, SubstanceInput::kClamp, 1.7f, 3.6f, {-4.0f, 9.0f, 0, 0}, {1, 3, 0, 0}},
        {1, 4, SubstanceInput::kClamp, kLow, kHigh, {1e20f, 0, 0, 0}, {2147483648.0f, 0, 0, 0}},
        // Floats without clamping are left alone; each kind stores only its own components.
        {1, 1, 0, kLow, kHigh, {0.25f, -9.5f, 2.5f, 1e9f}, {0.25f, -9.5f, 0, 0}},
        {1, 2, 0, kLow, kHigh, {0.25f, -9.5f, 2.5f, 1e9f}, {0.25f, -9.5f, 2.5f, 0}},
        {1, 3, 0, kLow, kHigh, {0.25f, -9.5f, 2.5f, 1e9f}, {0.25f, -9.5f, 2.5f, 1e9f}},
        // Images and the kinds that are not numeric store no number.
        {1, SubstanceInput::kInternalImage, 0, kLow, kHigh, {1, 2, 3, 4}, {0, 0, 0, 0}},
        {1, 6, 0, kLow, kHigh, {1, 2, 3, 4}, {0, 0, 0, 0}},
        {1, 7, 0, kLow, kHigh, {1, 2, 3, 4}, {0, 0, 0, 0}},
        {1, 11, 0, kLow, kHigh, {1, 2, 3, 4}, {0, 0, 0, 0}},
    };
    for (const Case& test : cases)
    {
        // All four components start at zero, so a component copied from "given" by mistake would
        // show up in the comparison.
        SubstanceInput input = MakeInput({"value", 1, test.internalType, 0, {0, 0, 0, 0}});
        input.type = test.type;
        input.flags = test.flags;
        input.minimum = test.minimum;
        input.maximum = test.maximum;
        input.enumValues = test.items;
        // A material without textures or without a package counts as broken, so every row gets one
        // of each. Loading with kLoadingNothing keeps the rows from queueing any work.
        ProceduralTexture& texture = MakeTexture(21);
        ProceduralMaterial& material =
            MakeMaterial(&MakeArchive(), {&texture}, {input}, 0, ProceduralMaterial::kLoadingNothing);
        // A material without linked data takes values at once.
        material.SetInputValue("value", test.given);
        EXPECT_THAT(material.GetInputs().front().value.scalar, testing::ElementsAreArray(test.stored))
            << test.internalType << " " << test.given[0];
        // The flag is expected in every row, including the image and the kinds that keep no
        // number: it tells that a value was set, not that a component changed.
        EXPECT_TRUE(material.GetInputs().front().flags & SubstanceInput::kValueStored);
    }
}

// The same SubstanceValue, carrying both numbers and a texture, goes to inputs of different kinds,
// which shows which half each of them takes. The second half of the test follows the textures into
// the resolved image records.
TEST_F(ProceduralMaterialTest, ATextureInputStoresOnlyItsTextureAndUnknownNamesAreIgnored)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    SubstanceInput image = MakeInput({"image", 40, SubstanceInput::kInternalImage, 0, {1, 2, 3, 4}});
    // A texture input needs both settings here, the image kind as internalType and kTypeTexture as
    // type. The input "numeric" below has only the first.
    image.type = SubstanceInput::kTypeTexture;
    SubstanceInput other = image;
    other.name = "other";
    // An image kind of a numeric type stores as a number, which it has none of.
    SubstanceInput numeric = MakeInput({"numeric", 41, SubstanceInput::kInternalImage, 0, {1, 2, 3, 4}});
    // "tiles" stands between the image inputs on purpose. It has no image record, so a record's
    // index is its place among the image inputs and not its place in the whole list.
    ProceduralMaterial& material =
        MakeMaterial(&archive, {&texture}, {image, MakeInput({"tiles", 14, 4, 3, {}}), other, numeric}, 0,
                     ProceduralMaterial::kLoadingNothing);
    const auto makePicture = [] {
        auto* picture = CreateObject<Texture2D>();
        picture->ResetDefaults();
        return picture;
    };
    Texture2D* picture = makePicture();
    Texture2D* otherPicture = makePicture();
    SubstanceValue value;
    // Nines differ from the starting 1, 2, 3, 4, so a texture input that also took the numbers
    // would be noticed.
    value.scalar = {9, 9, 9, 9};
    value.texture = PPtr<Texture2D>(picture);
    material.ApplyInputValue("image", value);
    material.ApplyInputValue("numeric", value);
    // No input has this name. The call must have no effect, and the checks below still find the
    // other inputs as expected.
    material.ApplyInputValue("nothing", value);
    value.texture = PPtr<Texture2D>(otherPicture);
    material.ApplyInputValue("other", value);
    EXPECT_EQ(material.FindInput("image")->value.texture.GetInstanceID(), picture->GetInstanceID());
    EXPECT_THAT(material.FindInput("image")->value.scalar, ElementsAre(1, 2, 3, 4));
    // The texture is not taken because the type of this input is numeric, even though its
    // internalType is the image kind.
    EXPECT_EQ(material.FindInput("numeric")->value.texture.GetInstanceID(), kNoInstanceID);
    // Resolving finds each image input's texture for its record, in the order of the image inputs.
    material.ResolveReferences(false);
    // Three records for four inputs: "image", "other" and "numeric". The last is counted by its
    // internalType and has a record with a null texture.
    ASSERT_EQ(material.GetImageInputs().size(), 3u);
    EXPECT_EQ(material.GetImageInputs()[0].texture, picture);
    EXPECT_EQ(material.GetImageInputs()[1].texture, otherPicture);
    EXPECT_EQ(material.GetImageInputs()[2].texture, nullptr);

    // A texture that is gone resolves to nothing, and its reference is reset.
    DestroySingleObject(otherPicture);
    // The records hold plain pointers, so they have to be resolved again after a texture is
    // destroyed. The record keeps its place and becomes null, and the neighbouring record is not
    // disturbed.
    material.ResolveReferences(false);
    EXPECT_EQ(material.GetImageInputs()[1].texture, nullptr);
    EXPECT_EQ(material.FindInput("other")->value.texture.GetInstanceID(), kNoInstanceID);
    EXPECT_EQ(material.GetImageInputs()[0].texture, picture);
}

// Covers an empty texture list, no package, a package destroyed before resolving and one missing
// texture out of two. Only a baked material may do without its package.
TEST_F(ProceduralMaterialTest, MissingReferencesBreakTheMaterial)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    EXPECT_TRUE(MakeMaterial(&archive, {}).IsBroken());
    EXPECT_TRUE(MakeMaterial(nullptr, {&texture}).IsBroken());
    EXPECT_FALSE(MakeMaterial(nullptr, {&texture}, CheckerInputs(), 0, ProceduralMaterial::kLoadingBaked).IsBroken());
    // A package that is gone is forgotten, and breaks all but a baked material.
    for (const int behavior : {ProceduralMaterial::kLoadingNothing, ProceduralMaterial::kLoadingBaked})
    {
        SubstanceArchive& goneArchive = MakeArchive();
        // Created without loading, so the archive can be destroyed while the material still refers
        // to it. ResolveReferences then meets a reference that is set but leads nowhere, which
        // differs from one that was never set.
        ProceduralMaterial& material = MakeMaterial(&goneArchive, {&texture}, CheckerInputs(), 0, behavior, false);
        DestroySingleObject(&goneArchive);
        material.ResolveReferences(false);
        EXPECT_EQ(material.IsBroken(), behavior != ProceduralMaterial::kLoadingBaked) << behavior;
        EXPECT_EQ(material.GetPackage().GetInstanceID(), kNoInstanceID) << behavior;
    }
    ProceduralTexture& gone = MakeTexture(22);
    ProceduralMaterial& missingTexture =
        MakeMaterial(&archive, {&texture, &gone}, CheckerInputs(), 0, ProceduralMaterial::kLoadingNothing, false);
    DestroySingleObject(&gone);
    missingTexture.ResolveReferences(false);
    EXPECT_TRUE(missingTexture.IsBroken());
    // The lost reference is cleared in its slot and the list is not shortened, so the indices of
    // the other textures stay valid.
    EXPECT_EQ(missingTexture.GetTextures()[1].GetInstanceID(), kNoInstanceID);
    // Only the baked one entered the queue, to find out at linking that it has nothing to link.
    EXPECT_EQ(Queue().CountWaiting(), 1u);
}

// Runs the same behaviours through both ways of loading: first OnLoadedThreaded followed by
// OnLoaded, then OnLoaded alone. Which materials enter the queue depends on the way they were
// loaded.
TEST_F(ProceduralMaterialTest, AMaterialReadOnTheLoadingThreadQueuesOnlyWhatItGeneratesThere)
{
    SubstanceArchive& archive = MakeArchive();
    // "queued" holds for the loading thread only. The bare 4 in the last row is queued there just
    // like kLoadingGenerate.
    const struct
    {
        int behavior;
        bool queued;
    } cases[] = {{ProceduralMaterial::kLoadingNothing, false},
                 {ProceduralMaterial::kLoadingGenerate, true},
                 {ProceduralMaterial::kLoadingOnMainThread, false},
                 {ProceduralMaterial::kLoadingBaked, false},
                 {4, true}};
    // Counts on through both loops and beyond, so that each texture gets an output number of its
    // own.
    int id = 30;
    for (const auto& [behavior, queued] : cases)
    {
        ProceduralTexture& texture = MakeTexture(id++);
        ProceduralMaterial& material = MakeMaterial(&archive, {&texture}, CheckerInputs(), 0, behavior, false);
        // Generation is stopped and nothing leaves the queue between the rows, so each row
        // compares with the count just before it and not with zero.
        const std::size_t before = Queue().CountWaiting();
        material.OnLoadedThreaded();
        EXPECT_FALSE(material.IsBroken()) << behavior;
        EXPECT_EQ(Queue().CountWaiting(), before + (queued ? 1 : 0)) << behavior;
        // Integrated on the main thread afterwards, it neither resolves nor queues again.
        material.OnLoaded(LoadMode::LevelLoad);
        EXPECT_EQ(Queue().CountWaiting(), before + (queued ? 1 : 0)) << behavior;
    }

    // Read on the main thread, every material but one that generates nothing at load asks for its textures.
    for (const auto& [behavior, queued] : cases)
    {
        ProceduralTexture& texture = MakeTexture(id++);
        const std::size_t before = Queue().CountWaiting();
        MakeMaterial(&archive, {&texture}, CheckerInputs(), 0, behavior);
        EXPECT_EQ(Queue().CountWaiting(), before + (behavior == ProceduralMaterial::kLoadingNothing ? 0 : 1))
            << behavior;
    }

    // The references are resolved on the loading thread too.
    ProceduralTexture& gone = MakeTexture(id++);
    ProceduralMaterial& missing =
        MakeMaterial(&archive, {&gone}, CheckerInputs(), 0, ProceduralMaterial::kLoadingGenerate, false);
    DestroySingleObject(&gone);
    missing.OnLoadedThreaded();
    EXPECT_TRUE(missing.IsBroken());
}

// The rate is an interval in milliseconds, 42 unless it is set, while UpdateAnimation takes
// seconds. "$time" receives the given time once more than the interval has passed since the last
// accepted update, and keeps its old value otherwise.
TEST_F(ProceduralMaterialTest, TheTimeInputFollowsTheAnimationRate)
{
    SubstanceArchive& archive = MakeArchive();
    std::vector<SubstanceInput> inputs = CheckerInputs();
    // The checker inputs use the identifiers 11 to 15 and the indices 0 to 4, so this one
    // continues with 16 and 5.
    inputs.push_back(MakeInput({"$time", 16, 0, 5, {0, 0, 0, 0}}));
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralMaterial& material = MakeMaterial(&archive, {&texture}, inputs, 0, ProceduralMaterial::kLoadingNothing);
    // Looks the input up at each call, so every expectation sees the current value.
    const auto time = [&] { return material.FindInput("$time")->value.scalar[0]; };

    // 42 ms after the start is not yet past the interval; a little later is.
    material.UpdateAnimation(0.042f);
    EXPECT_EQ(time(), 0.0f);
    material.UpdateAnimation(0.0425f);
    EXPECT_EQ(time(), 0.0425f);
    material.UpdateAnimation(1.0f);
    EXPECT_EQ(time(), 1.0f);
    // The last accepted update was at 1.0, so this is only 30 ms later and is skipped. A skipped
    // call does not move the starting point: 1.05 is measured from 1.0 as well, and its 50 ms are
    // enough.
    material.UpdateAnimation(1.03f);
    EXPECT_EQ(time(), 1.0f);
    material.UpdateAnimation(1.05f);
    EXPECT_EQ(time(), 1.05f);
    // Earlier than the last update: at once.
    material.UpdateAnimation(0.5f);
    EXPECT_EQ(time(), 0.5f);
    // A rate of zero stops the updates however much time has passed: 9.0 is 8.5 seconds after the
    // last accepted update. A negative rate, set next, does the same.
    material.SetAnimationUpdateRate(0);
    material.UpdateAnimation(9.0f);
    EXPECT_EQ(time(), 0.5f);
    material.SetAnimationUpdateRate(-1);
    material.UpdateAnimation(20.0f);
    EXPECT_EQ(time(), 0.5f);
}

// Checks the defaults first, then takes a written material, replaces its stored prototype name
// with an empty one by hand and reads the result back. The patching is needed because writing puts
// the material's name there when the prototype name is empty.
TEST_F(ProceduralMaterialTest, AFreshMaterialTakesItsDefaultsAndAnEmptyStoredPrototypeNameReadsAsItsName)
{
    auto* fresh = CreateObject<ProceduralMaterial>();
    fresh->ResetDefaults();
    EXPECT_EQ(fresh->GetWidth(), 9);
    EXPECT_EQ(fresh->GetHeight(), 9);
    EXPECT_EQ(fresh->GetAnimationUpdateRate(), 42);
    EXPECT_EQ(fresh->GetLoadingBehavior(), ProceduralMaterial::kLoadingGenerate);
    EXPECT_EQ(fresh->GetFlags(), 0u);
    EXPECT_EQ(fresh->GetPrototypeName(), "");
    // An input is marked for sending from the moment it is created, so a new material's values
    // reach the generator without being set again.
    EXPECT_EQ(SubstanceInput().flags, SubstanceInput::kSendToGenerator);

    fresh->SetName("Moss");
    fresh->SetPrototypeName("Moss");
    // Stored with the material, so that the end of the test can see the keyword enabled in the
    // object that was read.
    fresh->SetShaderKeywords({"MOSS_ON"});
    Bytes bytes = Write(*fresh);
    const Bytes named = PackString("Moss");
    const Bytes unnamed = PackString("");
    // The packed "Moss" occurs twice, as the object's name near the start and as the prototype
    // name near the end, so the search has to take the last match. The keyword does not match, as
    // its length and its letters differ.
    const auto prototype = std::find_end(bytes.begin(), bytes.end(), named.begin(), named.end());
    ASSERT_NE(prototype, bytes.end());
    bytes.erase(prototype, prototype + static_cast<std::ptrdiff_t>(named.size()));
    bytes.insert(prototype, unnamed.begin(), unnamed.end());
    auto* read = CreateObject<ProceduralMaterial>();
    read->ResetDefaults();
    Read(*read, bytes);
    EXPECT_STREQ(read->GetName(), "Moss");
    EXPECT_EQ(read->GetPrototypeName(), "Moss");
    // Loaded, it is first a material: its keywords come into force.
    read->OnLoaded(LoadMode::FromFile);
    EXPECT_TRUE(read->GetKeywordSet().IsEnabled(GetShaderKeywordIndex("MOSS_ON")));
}

// Lays out the expected bytes by hand and compares them with what is written, then reads them
// back. Some values are meant to come back changed, so a plain round trip would not be enough to
// describe the format.
TEST_F(ProceduralMaterialTest, TheStoredFormFollowsTheMaterialFieldsInItsOrder)
{
    auto* plain = CreateObject<Material>();
    plain->ResetDefaults();
    plain->SetName("Stone");
    // A plain material with the same name supplies the leading bytes. The test then spells out
    // only the fields that a procedural material adds and does not depend on how Material stores
    // its own.
    const Bytes materialPart = Write(*plain);

    auto* material = CreateObject<ProceduralMaterial>();
    material->ResetDefaults();
    material->SetName("Stone");
    material->SetSize(7, 8);
    // A single reference to nothing. It is still written as an element: a count of 1 followed by
    // two zeros, the file and path numbers.
    material->SetTextures({PPtr<ProceduralTexture>()});
    material->SetFlags(0x1005);
    material->SetLoadingBehavior(2);
    SubstanceInput input = MakeInput({"tiles", 14, 4, 3, {2, 0, 0, 0}});
    input.label = "Tiles";
    input.flags = 0x14;
    // Given as 9, 3 but kept as a set, so the count of 2 is followed by 3 and then 9.
    input.alteredTexturesUID = {9, 3};
    input.enumValues = {{1, "one"}};
    material->GetInputs() = {input};
    material->SetAnimationUpdateRate(50);

    const Bytes bytes = Write(*material);
    // The first group holds width, height, the texture list, flags, loading behaviour, the package
    // reference and the count of inputs. The group after the input's strings holds its type, four
    // numbers, a texture reference, kind, index, identifier, minimum, maximum, step, flags, the
    // set and the count of items. After the prototype name come the animation rate and the 16
    // bytes of the hash.
    const Bytes expected = Join({
        materialPart,
        Pack(std::int32_t{7}, std::int32_t{8}, std::int32_t{1}, std::int32_t{0}, std::int32_t{0}, std::uint32_t{0x1005},
             std::int32_t{2}, std::int32_t{0}, std::int32_t{0}, std::int32_t{1}),
        PackString("tiles"),
        PackString("Tiles"),
        PackString(""),
        Pack(std::int32_t{1}, 2.0f, 0.0f, 0.0f, 0.0f, std::int32_t{0}, std::int32_t{0}, std::int32_t{4},
             std::uint32_t{3}, std::uint32_t{14}, std::numeric_limits<float>::lowest(),
             std::numeric_limits<float>::max(), 0.0f, std::uint32_t{0x14}, std::int32_t{2}, std::uint32_t{3},
             std::uint32_t{9}, std::int32_t{1}, std::int32_t{1}),
        PackString("one"),
        // An empty prototype name is stored as the material's name.
        PackString("Stone"),
        Pack(std::int32_t{50}),
        Bytes(16, 0),
    });
    EXPECT_EQ(bytes, expected);

    auto* read = CreateObject<ProceduralMaterial>();
    read->ResetDefaults();
    Read(*read, bytes);
    // Writing keeps the flags as they are, but reading drops the lowest bit: 0x1005 comes back as
    // 0x1004.
    EXPECT_EQ(read->GetFlags(), 0x1004u);
    EXPECT_EQ(read->GetPrototypeName(), "Stone");
    ASSERT_EQ(read->GetInputs().size(), 1u);
    // Reading changes an input's flags too. From 0x14 the bit 0x4 is dropped, 0x10 stays and 0x8
    // is added, which makes 0x18.
    EXPECT_EQ(read->GetInputs().front().flags, 0x18u);
    EXPECT_THAT(read->GetInputs().front().alteredTexturesUID, ElementsAre(3u, 9u));
    EXPECT_EQ(read->GetInputs().front().enumValues.front().text, "one");
    EXPECT_EQ(read->GetLoadingBehavior(), 2);
    EXPECT_EQ(read->GetWidth(), 7);
}

// Describes the material without writing it and compares parts of the outline, so that the names,
// sizes and order agree with the bytes checked in the test above. A field that is moved or renamed
// has to change in both tests.
TEST_F(ProceduralMaterialTest, TheTypeTreeNamesTheStoredFieldsInTheirOrder)
{
    auto* material = CreateObject<ProceduralMaterial>();
    material->ResetDefaults();
    TypeTree tree;
    TypeTreeTransfer describe(tree, kNoTransferFlags, material, sizeof(*material));
    material->TransferTypeTree(describe);
    const std::string outline = Outline(tree);
    EXPECT_THAT(outline, testing::StartsWith("ProceduralMaterial Base"));
    // An entry reads as type, name and size in bytes, with its children in braces; -1 marks an
    // entry whose size is not fixed. A reference takes 8 bytes, two integers of 4.
    EXPECT_THAT(outline,
                testing::HasSubstr(
                    "int m_Width 4, int m_Height 4, vector m_Textures -1 {Array Array -1 {SInt32 size 4, "
                    "PPtr<ProceduralTexture> data 8 {SInt32 m_FileID 4 #1, SInt32 m_PathID 4 #1}}}, "
                    "unsigned int m_Flags 4, int m_LoadingBehavior 4, PPtr<SubstanceArchive> m_SubstancePackage"));
    // The 24 bytes of a value are four floats of 4 bytes and a texture reference of 8. The four
    // numbers appear as separate entries and not as an array with a count, which is why no count
    // precedes them in the stored form.
    EXPECT_THAT(
        outline,
        testing::HasSubstr("int type 4, SubstanceValue value 24 {float scalar[0] 4, float scalar[1] 4, float scalar[2] "
                           "4, float scalar[3] 4, PPtr<Texture2D> texture 8 {SInt32 m_FileID 4 #1, SInt32 m_PathID 4 "
                           "#1}}, int internalType 4, unsigned int internalIndex 4, unsigned int internalIdentifier 4, "
                           "float minimum 4, float maximum 4, float step 4, unsigned int flags 4, set "
                           "alteredTexturesUID -1"));
    EXPECT_THAT(outline, testing::HasSubstr("SubstanceEnumItem data -1 #8000 {int value 4, string text"));
    EXPECT_THAT(outline, testing::HasSubstr("string m_PrototypeName -1 #8000 {Array Array -1 #4001 {SInt32 size 4 #1, "
                                            "char data 1 #1}}, int m_AnimationUpdateRate 4, Hash128 m_Hash 16 {UInt8 "
                                            "bytes[0] 1"));
    // The hash is the last field of the material, so nothing may follow its sixteenth byte.
    EXPECT_THAT(outline, testing::EndsWith("UInt8 bytes[15] 1}}"));
}

// Follows a clone from sharing to owning: at first it refers to the source's textures, and after
// RebuildTextures it has its own copy and renders its own inputs. The final pixels show that
// neither material affects the other.
TEST_F(ProceduralMaterialTest, AClonedMaterialSharesItsTexturesUntilItsFirstRebuild)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    // Inputs fixed at link time stay with the source: the clone's are ordinary.
    ProceduralMaterial& material =
        MakeMaterial(&archive, {&texture}, CheckerInputs(), ProceduralMaterial::kFlagKeepGeneratedPixels);
    // Size and rate are set away from their defaults of 9, 9 and 42, so that equal values in the
    // clone prove they were copied.
    material.SetSize(5, 6);
    material.SetAnimationUpdateRate(70);
    Material* instance = Material::GetInstantiatedMaterial(&material, -2, true);
    ASSERT_NE(instance, nullptr);
    // Checked before the static_cast below, which does not verify the type itself.
    ASSERT_EQ(instance->GetClassID(), ClassID::ProceduralMaterial);
    auto& clone = static_cast<ProceduralMaterial&>(*instance);
    EXPECT_STREQ(clone.GetName(), "Procedural (Instance)");
    // The source's kFlagKeepGeneratedPixels is carried over, and the two sharing flags are added
    // to it.
    EXPECT_EQ(clone.GetFlags(), ProceduralMaterial::kFlagKeepGeneratedPixels | ProceduralMaterial::kFlagSharedTextures |
                                    ProceduralMaterial::kFlagSharedLinkedData);
    EXPECT_EQ(clone.GetPrototypeName(), "Procedural");
    EXPECT_EQ(clone.GetWidth(), 5);
    EXPECT_EQ(clone.GetHeight(), 6);
    EXPECT_EQ(clone.GetAnimationUpdateRate(), 70);
    // Its references are resolved at once.
    EXPECT_EQ(clone.GetResolvedPackage(), &archive);
    EXPECT_THAT(clone.GetResolvedTextures(), ElementsAre(&texture));
    EXPECT_EQ(clone.GetTextures().front().GetInstanceID(), texture.GetInstanceID());
    EXPECT_EQ(clone.GetLinkedData(), nullptr);
    // Sharing does not move ownership: the texture still belongs to the source material.
    EXPECT_EQ(texture.GetOwningMaterial(), &material);

    // Writes the value directly without marking the input. That is enough here, because a clone's
    // first rebuild sends every input again.
    clone.FindInput("first")->value.scalar = {0, 1, 0, 1};
    clone.RebuildTextures();
    ProceduralTexture* own = clone.GetTextures().front().Get();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &texture);
    EXPECT_EQ(own->GetOwningMaterial(), &clone);
    // The copy records the device texture of the one it was copied from.
    EXPECT_EQ(own->GetSourceDeviceTextureID(), texture.GetDeviceTextureID());
    EXPECT_EQ(clone.GetFlags() & ProceduralMaterial::kFlagSharedTextures, 0u);

    // Started only now, so the checks above saw the state left by RebuildTextures and not one
    // already changed by the thread.
    Queue().StartGeneration();
    ASSERT_TRUE(PumpUntilGenerated(*own));
    ASSERT_TRUE(PumpUntilGenerated(texture));
    DrawTextureID(own->GetDeviceTextureID());
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), {0, 255, 0, 255}));
    DrawTextureID(texture.GetDeviceTextureID());
    // Still the red of the source's own "first" input, while the clone drew the green it was
    // given.
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), {255, 0, 0, 255}));
}

// When the device's textures are reloaded a baked material uploads what it has, while any other is generated again.
TEST_F(ProceduralMaterialTest, AReloadRegeneratesOnlyMaterialsThatAreNotBaked)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& bakedTexture = MakeTexture(21);
    MakeMaterial(&archive, {&bakedTexture}, CheckerInputs(), 0, ProceduralMaterial::kLoadingBaked);
    ProceduralTexture& generatedTexture = MakeTexture(22);
    MakeMaterial(&archive, {&generatedTexture}, CheckerInputs());
    // Generation has to be running before the reload, because a reload that uploads waits for the
    // textures it asks to be generated.
    Queue().StartGeneration();
    ProceduralMaterial::ReloadAll(true, true);
    EXPECT_NE(bakedTexture.GetUploadState(), ProceduralTexture::kUploadGenerated);
    EXPECT_EQ(generatedTexture.GetUploadState(), ProceduralTexture::kUploadGenerated);
}

// A reload that uploads waits until every material that is not baked has been generated again from its inputs; one
// that only unloads leaves every texture off the device; a baked material uploads the pixels it keeps.
TEST_F(ProceduralMaterialTest, AReloadGeneratesAgainBeforeItReturnsAndUploadsWhatABakedMaterialKeeps)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(23);
    ProceduralMaterial& material = MakeMaterial(&archive, {&texture}, CheckerInputs());
    // Both textures use package output 23 and the same inputs, so both start out red and any later
    // difference comes from the reload.
    ProceduralTexture& keptTexture = MakeTexture(23);
    ProceduralMaterial& kept =
        MakeMaterial(&archive, {&keptTexture}, CheckerInputs(), ProceduralMaterial::kFlagKeepGeneratedPixels);
    Queue().StartGeneration();
    ASSERT_TRUE(PumpUntilGenerated(texture));
    ASSERT_TRUE(PumpUntilGenerated(keptTexture));
    // Switched to baked only after it has been generated with kFlagKeepGeneratedPixels, so that it
    // holds pixels for the reload to upload.
    kept.SetLoadingBehavior(ProceduralMaterial::kLoadingBaked);

    // Changes the input without asking for a rebuild. The green seen after the reload therefore
    // comes from the reload itself.
    material.ApplyInputValue("first", {{0, 1, 0, 1}, {}});
    ProceduralMaterial::ReloadAll(true, true);
    DrawTextureID(texture.GetDeviceTextureID());
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), {0, 255, 0, 255}));
    EXPECT_EQ(keptTexture.GetUploadState(), ProceduralTexture::kUploadBaked);
    DrawTextureID(keptTexture.GetDeviceTextureID());
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), {255, 0, 0, 255}));

    // With false as its second argument the reload does not upload. The queue is pumped until idle
    // before the states are read, so no work still under way can change them.
    ProceduralMaterial::ReloadAll(true, false);
    ASSERT_TRUE(PumpUntil([&] { return Queue().IsIdle(); }));
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadNothing);
    EXPECT_EQ(keptTexture.GetUploadState(), ProceduralTexture::kUploadNothing);
}

// A clone's first rebuild gives it copies of the textures that remain, asks to send every input again, and marks a
// request made while the world plays for a material that generates nothing at load.
TEST_F(ProceduralMaterialTest, AClonesFirstRebuildCopiesTheTexturesThatRemainAndSendsEveryInput)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralTexture& gone = MakeTexture(22);
    ProceduralMaterial& material =
        MakeMaterial(&archive, {&texture, &gone}, CheckerInputs(), ProceduralMaterial::kFlagFixedAtLink,
                     ProceduralMaterial::kLoadingNothing);
    // The clone copies its inputs from here. With the flags cleared first, the kSendToGenerator
    // found at the end can only have been set by the rebuild.
    for (SubstanceInput& input : material.GetInputs())
        input.flags = 0;
    ProceduralMaterial* clone = material.Clone();
    ASSERT_NE(clone, nullptr);
    // Inputs fixed at link time stay with the source: the clone's are ordinary.
    EXPECT_EQ(clone->GetFlags(), ProceduralMaterial::kFlagSharedTextures | ProceduralMaterial::kFlagSharedLinkedData);
    // Destroyed after cloning, so the clone still refers to it when the rebuild starts copying.
    DestroySingleObject(&gone);
    clone->RebuildTextures();
    // The list keeps both slots: the first holds a copy, the second is cleared because there was
    // nothing left to copy.
    ASSERT_EQ(clone->GetTextures().size(), 2u);
    EXPECT_NE(clone->GetTextures()[0].GetInstanceID(), texture.GetInstanceID());
    EXPECT_NE(clone->GetTextures()[0].GetInstanceID(), kNoInstanceID);
    EXPECT_EQ(clone->GetTextures()[1].GetInstanceID(), kNoInstanceID);
    for (const SubstanceInput& input : clone->GetInputs())
        EXPECT_EQ(input.flags, SubstanceInput::kSendToGenerator) << input.name;
    EXPECT_EQ(clone->GetFlags() & ProceduralMaterial::kFlagRequestedWhilePlaying,
              ProceduralMaterial::kFlagRequestedWhilePlaying);
}

// The world always plays here, so a baked material is never rebuilt.
TEST_F(ProceduralMaterialTest, ABakedMaterialIsNotRebuiltWhileTheWorldPlays)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& bakedTexture = MakeTexture(21);
    // Neither material is loaded here, because loading a baked one on the main thread queues a
    // request of its own. The references are resolved by hand instead, and the queue starts empty.
    ProceduralMaterial& baked =
        MakeMaterial(&archive, {&bakedTexture}, CheckerInputs(), 0, ProceduralMaterial::kLoadingBaked, false);
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralMaterial& material =
        MakeMaterial(&archive, {&texture}, CheckerInputs(), 0, ProceduralMaterial::kLoadingNothing, false);
    baked.ResolveReferences(false);
    material.ResolveReferences(false);
    baked.RebuildTextures();
    EXPECT_EQ(Queue().CountWaiting(), 0u);
    // The same steps on a material that is not baked do add a request, which shows that the count
    // of zero above is due to the baked behaviour and not to the setup.
    material.RebuildTextures();
    EXPECT_EQ(Queue().CountWaiting(), 1u);
}

// A baked clone is not generated again, so its rebuild makes no copies and goes on using the
// source's texture.
TEST_F(ProceduralMaterialTest, ABakedCloneKeepsSharingWhileTheWorldPlays)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralMaterial& material =
        MakeMaterial(&archive, {&texture}, CheckerInputs(), 0, ProceduralMaterial::kLoadingBaked);
    ProceduralMaterial* clone = material.Clone();
    ASSERT_NE(clone, nullptr);
    clone->RebuildTextures();
    EXPECT_EQ(clone->GetTextures().front().GetInstanceID(), texture.GetInstanceID());
    // The flag is cleared by the rebuild even though the slot still refers to the source's
    // texture, so a cleared flag does not prove that the clone has copies.
    EXPECT_EQ(clone->GetFlags() & ProceduralMaterial::kFlagSharedTextures, 0u);
    // The one request came from loading the source material; neither cloning nor the rebuild added
    // another.
    EXPECT_EQ(Queue().CountWaiting(), 1u);
}
} // namespace
