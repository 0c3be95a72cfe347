// A script behaviour read from bytes assembled here, field by field, independently of the writer: what a damaged or
// foreign stream does to the managed fields.
#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUIScriptCalls.h"
#include "Gui/GUIStyle.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transfer/IDRemapTransfer.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Objects/Transform.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/LogCapture.h"
#include "Text/Font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class ScriptFieldBytesTest : public testing::Test
{
protected:
    void SetUp() override { MakeBehaviour("Pointer"); }

    void MakeBehaviour(const char* className)
    {
        if (m_Behaviour != nullptr)
            TearDown();
        MonoClass* scriptClass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", className);
        ASSERT_NE(scriptClass, nullptr);
        m_Script = CreateMonoScriptForClass(scriptClass);
        m_Behaviour = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
        m_Behaviour->SetScript(m_Script);
        ASSERT_NE(m_Behaviour->GetInstance(), nullptr);
    }

    void TearDown() override
    {
        DestroySingleObject(m_Behaviour);
        DestroySingleObject(m_Script);
        m_Behaviour = nullptr;
    }

    void Add(std::int32_t word)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&word);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(word));
    }

    template <class Value>
    void AddValues(std::initializer_list<Value> values)
    {
        for (const Value value : values)
        {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
            m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(value));
        }
    }

    // The native part: no game object, enabled and padded, the script, an empty name.
    void AddNativePart()
    {
        Add(0);
        Add(0);
        Add(1);
        Add(m_Script->GetInstanceID());
        Add(0);
        Add(0);
    }

    bool Read() { return ReadObjectFromBuffer(*m_Behaviour, m_Bytes, kNoTransferFlags); }

    MonoObject* Field(const char* name)
    {
        MonoObject* instance = m_Behaviour->GetInstance();
        MonoObject* value = nullptr;
        mono_field_get_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), &value);
        return value;
    }

    std::vector<std::string> FieldNames()
    {
        TypeTree tree;
        BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
        std::vector<std::string> names;
        for (const TypeTree& child : tree.m_Children)
            names.emplace_back(child.GetName());
        return names;
    }

    MonoScript* m_Script = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    std::vector<std::uint8_t> m_Bytes;
};

TEST_F(ScriptFieldBytesTest, AReferenceToAnObjectOfAnotherClassReadsAsNull)
{
    GameObject* stranger = static_cast<GameObject*>(CreateObjectFromClassID(ClassID::GameObject));
    AddNativePart();
    Add(stranger->GetInstanceID());
    Add(0);
    Add(2);
    Add(7);
    Add(8);
    Add(0);

    EXPECT_TRUE(Read());

    EXPECT_EQ(Field("target"), nullptr);
    auto* values = reinterpret_cast<MonoArray*>(Field("values"));
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(mono_array_length(values), 2u);
    EXPECT_EQ(mono_array_get(values, std::int32_t, 1), 8);
    DestroySingleObject(stranger);
}

TEST_F(ScriptFieldBytesTest, ACountBeyondTheBytesLeftIsCorruptionAndReadsEmpty)
{
    AddNativePart();
    Add(0);
    Add(0);
    Add(0x7fffffff);
    Add(5);

    LogCapture log;
    EXPECT_FALSE(Read());

    auto* values = reinterpret_cast<MonoArray*>(Field("values"));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(mono_array_length(values), 0u);
    EXPECT_FALSE(log.Errors().empty());
    // The string after it reads as empty, never null.
    EXPECT_NE(Field("label"), nullptr);
}
TEST_F(ScriptFieldBytesTest, FieldsAreStoredInDeclarationOrderWithTheirPadding)
{
    MakeBehaviour("Triple");
    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    LogCapture log;

    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));

    // After the native part: a = 1; s = "abc" and one byte of padding; b = true and three. The 16-bit, 64-bit and
    // 16-bit enum fields are left out, the enum with an error.
    AddNativePart();
    Add(1);
    Add(3);
    m_Bytes.insert(m_Bytes.end(), {'a', 'b', 'c', 0, 1, 0, 0, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Unsupported enum type: narrow"));
}

// One-byte values are padded to four and a double is not; engine values are stored as their native types, a matrix row
// by row; a nested object as its declared class. Chars, unsigned ints, the scripts' own structs, delegates, classes
// that are not serializable and those of the class library are left out without a word.
TEST_F(ScriptFieldBytesTest, EachKindOfFieldHasItsStoredFormAndTheRestAreLeftOutSilently)
{
    MakeBehaviour("Medley");
    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    LogCapture log;
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));

    AddNativePart();
    m_Bytes.insert(m_Bytes.end(), {200, 0, 0, 0});
    AddValues({0.5});
    m_Bytes.insert(m_Bytes.end(), {1, 0, 0, 0});
    AddValues({1.5f});
    m_Bytes.insert(m_Bytes.end(), {6, 0, 0, 0});
    Add(1);
    AddValues({1.0f, 2.0f});
    AddValues({3.0f, 4.0f, 5.0f});
    AddValues({6.0f, 7.0f, 8.0f, 9.0f});
    AddValues({1.0f, 2.0f, 3.0f, 4.0f});
    AddValues({0.5f, 0.25f, 0.125f, 1.0f});
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            AddValues({static_cast<float>(10 * row + column)});
    }
    AddValues({1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f});
    AddValues({0.25f, 0.5f, 0.75f, 1.0f});
    m_Bytes.insert(m_Bytes.end(), {1, 2, 3, 4});
    Add(6);
    AddValues({2.5f});
    m_Bytes.insert(m_Bytes.end(), {1, 0, 0, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    EXPECT_THAT(FieldNames(), testing::ElementsAre("m_GameObject", "m_Enabled", "m_Script", "m_Name", "level", "ratio",
                                                   "ready", "gain", "shade", "dynamics", "at", "spot", "weights",
                                                   "frame", "turn", "grid", "box", "tint", "tone", "lanes", "cue"));
    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
    // The engine values' own marks are theirs; these are the walk's.
    const std::pair<const char*, TransferMetaFlags> marked[] = {
        {"level", kMetaScriptField | kMetaAlignAfter},
        {"ratio", kMetaScriptField},
        {"gain", kMetaScriptField},
        {"shade", kMetaScriptField | kMetaAlignAfter},
        {"dynamics", kMetaScriptField},
        {"at", kMetaScriptField | kMetaCompactValue},
        {"spot", kMetaScriptField | kMetaCompactValue},
        {"spot.z", kMetaScriptField | kMetaCompactValue},
        {"cue", kMetaScriptField | kMetaChildAligns},
        {"cue.accent", kMetaScriptField | kMetaToggle | kMetaAlignAfter},
    };
    for (const auto& [path, metaFlags] : marked)
    {
        const TypeTree* found = FindTypeTreeNodeByPath(tree, path);
        ASSERT_NE(found, nullptr) << path;
        EXPECT_EQ(found->m_MetaFlags, metaFlags) << path;
    }
    const std::pair<const char*, const char*> types[] = {
        {"level", "UInt8"},           {"ratio", "double"},    {"gain", "float"},          {"shade", "UInt8"},
        {"dynamics", "int"},          {"at", "Vector2f"},     {"spot", "Vector3f"},       {"spot.z", "float"},
        {"weights", "Vector4f"},      {"weights.w", "float"}, {"frame", "Rectf"},         {"frame.height", "float"},
        {"turn", "Quaternionf"},      {"grid", "Matrix4x4f"}, {"grid.e10", "float"},      {"box", "AABB"},
        {"box.m_Extent", "Vector3f"}, {"tint", "ColorRGBA"},  {"tint.a", "float"},        {"tone", "ColorRGBA"},
        {"tone.rgba", "UInt32"},      {"lanes", "BitField"},  {"lanes.m_Bits", "UInt32"}, {"cue", "Cue"},
    };
    for (const auto& [path, type] : types)
    {
        const TypeTree* found = FindTypeTreeNodeByPath(tree, path);
        ASSERT_NE(found, nullptr) << path;
        EXPECT_EQ(found->GetType(), type) << path;
        EXPECT_NE(found->m_MetaFlags & kMetaScriptField, 0u) << path;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "cue.extra"), nullptr);
    // The describing pass makes the nested objects it meets as well.
    EXPECT_NE(Field("cue"), nullptr);
}

// A script's base classes come first, and nothing of the engine's own classes is among its fields.
TEST_F(ScriptFieldBytesTest, TheFieldsOfABaseScriptComeFirst)
{
    MakeBehaviour("Soloist");
    const std::vector<std::string> names = FieldNames();
    ASSERT_GT(names.size(), 5u);
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 5),
                testing::ElementsAre("m_GameObject", "m_Enabled", "m_Script", "m_Name", "tempo"));
    EXPECT_EQ(names.back(), "encore");
}

// Text that is not UTF-8 reads as an empty string, never as null.
TEST_F(ScriptFieldBytesTest, AStringThatIsNotUTF8ReadsEmpty)
{
    AddNativePart();
    Add(0);
    Add(0);
    Add(0);
    Add(2);
    m_Bytes.insert(m_Bytes.end(), {0xC3, 0x28, 0, 0});

    EXPECT_TRUE(Read());

    auto* label = reinterpret_cast<MonoString*>(Field("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(mono_string_length(label), 0);
}

TEST_F(ScriptFieldBytesTest, TheTypeTreeDescribesTheScriptFieldsAfterTheName)
{
    MakeBehaviour("Triple");
    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);

    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.GetName());
    EXPECT_THAT(names, testing::ElementsAre("m_GameObject", "m_Enabled", "m_Script", "m_Name", "a", "s", "b"));
    const TypeTree& a = *FindTypeTreeNodeByPath(tree, "a");
    EXPECT_EQ(a.GetType(), "int");
    EXPECT_EQ(a.m_ByteSize, 4);
    EXPECT_EQ(a.m_MetaFlags, kMetaScriptField);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "s")->GetType(), "string");
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "s.Array.data")->GetType(), "char");
    const TypeTree& b = *FindTypeTreeNodeByPath(tree, "b");
    EXPECT_EQ(b.GetType(), "UInt8");
    EXPECT_EQ(b.m_MetaFlags & ~kMetaAlignAfter, kMetaScriptField | kMetaToggle);
    EXPECT_NE(b.m_MetaFlags & kMetaAlignAfter, 0u);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Script")->GetType(), "PPtr<MonoScript>");
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Script")->m_MetaFlags, 0u);
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_Name")->m_MetaFlags & kMetaHidden, 0u);
}

TEST_F(ScriptFieldBytesTest, OnlyPublicOrChosenInstanceFieldsAreStoredAndNestingEndsBelowTheEighthLevel)
{
    MakeBehaviour("Chooser");
    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);

    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.GetName());
    EXPECT_THAT(names,
                testing::ElementsAre("m_GameObject", "m_Enabled", "m_Script", "m_Name", "shown", "chosen", "chain"));
    // The objects of levels 1 to 8 keep their first field; the walk of the eighth ends at the next nested one, and
    // leaves out the fields after it.
    std::string path = "chain";
    for (int level = 1; level < 8; ++level)
    {
        EXPECT_NE(FindTypeTreeNodeByPath(tree, path + ".tail"), nullptr) << "level " << level;
        path += ".next";
    }
    EXPECT_NE(FindTypeTreeNodeByPath(tree, path + ".link"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, path + ".next"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, path + ".tail"), nullptr);
}
// Booleans in an array take a byte each and pad the array to four; a reference is stored under its field's class, and
// an array of styles is described by the members of one style.
TEST_F(ScriptFieldBytesTest, AnArrayOfBooleansIsPaddedAndReferencesAndStylesAreNamedByTheirClasses)
{
    MakeBehaviour("Keeper");
    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));
    // flags: five booleans and three bytes of padding; anchor: a null reference; pictures, styles and tints: empty.
    AddNativePart();
    Add(5);
    m_Bytes.insert(m_Bytes.end(), {1, 0, 1, 1, 0, 0, 0, 0});
    Add(0);
    Add(0);
    Add(0);
    Add(0);
    Add(0);
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);

    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
    const std::pair<const char*, const char*> types[] = {
        {"anchor", "PPtr<$Transform>"},         {"pictures.Array.data", "PPtr<$Texture2D>"}, {"styles", "vector"},
        {"styles.Array.data.m_Name", "string"}, {"tints.Array.data", "ColorRGBA"},
    };
    for (const auto& [path, type] : types)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(node->GetType(), type) << path;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "flags")->m_MetaFlags & ~kMetaAlignAfter, kMetaScriptField | kMetaToggle);
    // A style's two pairs of flags are each padded to four bytes.
    for (const char* path : {"styles.Array.data.m_RichText", "styles.Array.data.m_StretchHeight"})
        EXPECT_NE(FindTypeTreeNodeByPath(tree, path)->m_MetaFlags & kMetaAlignAfter, 0u) << path;
}

// An offset is stored as its left, right, top and bottom edges; a null field gets a new offset, and a null element of
// an array is stored as a zero one.
TEST_F(ScriptFieldBytesTest, OffsetsAreStoredAsTheirFourEdges)
{
    MakeBehaviour("Spacer");
    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));
    AddNativePart();
    AddValues<std::int32_t>({0, 0, 0, 0});
    AddValues<std::int32_t>({2, 1, 2, 3, 4, 0, 0, 0, 0});
    Add(9);
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);
    EXPECT_NE(Field("inset"), nullptr);

    m_Bytes.clear();
    AddNativePart();
    AddValues<std::int32_t>({5, 6, 7, 8});
    AddValues<std::int32_t>({1, 9, 10, 11, 12});
    Add(7);
    EXPECT_TRUE(Read());
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);

    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
    const std::pair<const char*, const char*> types[] = {
        {"inset", "RectOffset"},
        {"insets", "vector"},
        {"inset.m_Left", "int"},
        {"inset.m_Bottom", "int"},
        {"insets.Array.data", "RectOffset"},
        {"insets.Array.data.m_Top", "int"},
        {"lookalike", "RectOffset"},
        {"lookalike.left", "int"},
    };
    for (const auto& [path, type] : types)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(node->GetType(), type) << path;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "inset")->m_MetaFlags, kMetaScriptField);
}

// A read of an array of offsets makes a new array of new objects even when the old one has the right length, so an
// offset the script still holds keeps its values; a write leaves a null element null.
TEST_F(ScriptFieldBytesTest, AReadOfOffsetsMakesNewObjectsAndAWriteLeavesANullOneNull)
{
    MakeBehaviour("Spacer");
    const auto offsetAt = [](MonoArray* array, std::size_t index) {
        MonoObject* element = mono_array_get(array, MonoObject*, index);
        return element != nullptr ? static_cast<RectOffset*>(GetNativePointerOfField(element, kRectOffsetPointerField))
                                  : nullptr;
    };
    auto* before = reinterpret_cast<MonoArray*>(Field("insets"));
    ASSERT_EQ(mono_array_length(before), 2u);
    MonoObject* held = mono_array_get(before, MonoObject*, 0);
    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));
    EXPECT_EQ(mono_array_get(before, MonoObject*, 1), nullptr);

    AddNativePart();
    AddValues<std::int32_t>({0, 0, 0, 0});
    AddValues<std::int32_t>({2, 5, 6, 7, 8, 9, 10, 11, 12});
    Add(7);
    ASSERT_TRUE(Read());
    auto* after = reinterpret_cast<MonoArray*>(Field("insets"));
    ASSERT_EQ(mono_array_length(after), 2u);
    EXPECT_NE(after, before);
    EXPECT_NE(mono_array_get(after, MonoObject*, 0), held);
    ASSERT_NE(offsetAt(after, 0), nullptr);
    ASSERT_NE(offsetAt(after, 1), nullptr);
    EXPECT_EQ(offsetAt(after, 0)->m_Left, 5);
    EXPECT_EQ(offsetAt(after, 1)->m_Bottom, 12);
    EXPECT_EQ(offsetAt(before, 0)->m_Left, 1) << "the offset the script held keeps its values";
}

// Each engine value in an array is stored as its native type; a null text as an empty one. A read makes new arrays.
TEST_F(ScriptFieldBytesTest, ArraysOfEngineValuesAndTextsHoldEachElement)
{
    MakeBehaviour("Spread");
    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));
    AddNativePart();
    Add(1);
    AddValues({1.0f, 2.0f, 3.0f});
    Add(1);
    AddValues({4.0f, 5.0f, 6.0f, 7.0f});
    Add(1);
    AddValues({0.5f, 0.25f, 0.125f, 1.0f});
    Add(1);
    AddValues({1.0f, 2.0f, 3.0f, 4.0f});
    Add(1);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            AddValues({row == column ? 1.0f : 0.0f});
    }
    Add(1);
    m_Bytes.insert(m_Bytes.end(), {1, 2, 3, 4});
    AddValues<std::int32_t>({1, 6});
    Add(2);
    AddValues({0.5f, 0.25f});
    AddValues<std::int32_t>({2, 2});
    m_Bytes.insert(m_Bytes.end(), {'a', 'b', 0, 0, 0, 0, 0, 0});
    AddValues<std::int32_t>({2, 1});
    m_Bytes.insert(m_Bytes.end(), {'x', 0, 0, 0, 1, 0, 0, 0, 'y', 0, 0, 0});
    AddValues<std::int32_t>({1, 3});
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);
    EXPECT_EQ(Field("hulls"), nullptr);

    MonoObject* gainsBefore = Field("gains");
    EXPECT_TRUE(Read());
    EXPECT_NE(Field("gains"), gainsBefore);
    ASSERT_EQ(mono_array_length(reinterpret_cast<MonoArray*>(Field("gains"))), 2u);
    auto* words = reinterpret_cast<MonoArray*>(Field("words"));
    ASSERT_EQ(mono_array_length(words), 2u);
    EXPECT_EQ(mono_string_length(mono_array_get(words, MonoString*, 1)), 0);
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);

    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
    const std::pair<const char*, const char*> types[] = {
        {"spots.Array.data", "Vector3f"},        {"weights.Array.data", "Vector4f"},
        {"turns.Array.data", "Quaternionf"},     {"frames.Array.data", "Rectf"},
        {"grids.Array.data", "Matrix4x4f"},      {"grids.Array.data.e33", "float"},
        {"tones.Array.data", "ColorRGBA"},       {"tones.Array.data.rgba", "UInt32"},
        {"lanes.Array.data", "BitField"},        {"lanes.Array.data.m_Bits", "UInt32"},
        {"gains.Array.data", "float"},           {"words.Array.data", "string"},
        {"words.Array.data.Array.data", "char"},
    };
    for (const auto& [path, type] : types)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(node->GetType(), type) << path;
    }
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "stashes.Array.data.hidden"), nullptr);
    for (const char* field : {"boxes", "hulls", "pairs", "shapes"})
        EXPECT_EQ(FindTypeTreeNodeByPath(tree, field), nullptr) << field;
    for (const char* field : {"spots", "gains", "words"})
    {
        EXPECT_EQ(FindTypeTreeNodeByPath(tree, field)->GetType(), "vector") << field;
        EXPECT_NE(FindTypeTreeNodeByPath(tree, field)->m_MetaFlags & kMetaScriptField, 0u) << field;
    }
}

// Bytes and enums of a byte base are padded to four after the last element; enums of an int base are stored as ints;
// an array of enums of another base is left out with an error, and the field after it follows.
TEST_F(ScriptFieldBytesTest, ArraysOfOneByteElementsArePaddedAndOtherEnumBasesAreLeftOut)
{
    MakeBehaviour("Packer");
    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    LogCapture log;
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));
    AddNativePart();
    Add(3);
    m_Bytes.insert(m_Bytes.end(), {7, 8, 9, 0});
    Add(1);
    m_Bytes.insert(m_Bytes.end(), {6, 0, 0, 0});
    Add(1);
    Add(2);
    Add(5);
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Unsupported enum type: narrows"));

    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
    for (const char* path : {"notes", "shades"})
    {
        const TypeTree* data = FindTypeTreeNodeByPath(tree, std::string(path) + ".Array.data");
        ASSERT_NE(data, nullptr) << path;
        EXPECT_EQ(data->GetType(), "UInt8") << path;
        EXPECT_NE(FindTypeTreeNodeByPath(tree, path)->m_MetaFlags & kMetaAlignAfter, 0u) << path;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "narrows"), nullptr);
    ASSERT_NE(FindTypeTreeNodeByPath(tree, "marks.Array.data"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "marks.Array.data")->GetType(), "int");
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "marks")->m_MetaFlags, kMetaScriptField);
}

// An array of nested objects nests as a nested field does: the objects of the eighth level (the field's object, then
// seven levels of arrays) leave their array out, and keep the fields after it.
TEST_F(ScriptFieldBytesTest, ArraysOfNestedObjectsEndAtTheEighthLevelAndTheFieldsAfterThemStay)
{
    MakeBehaviour("Stack");
    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
    std::string path = "top";
    for (int level = 1; level <= 7; ++level)
    {
        path += ".below.Array.data";
        EXPECT_NE(FindTypeTreeNodeByPath(tree, path + ".mark"), nullptr) << "level " << level;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, path + ".below"), nullptr);
    // The array is named by its element class, each element is a generic script object.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "top.below")->GetType(), "Layer");
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "top.below.Array.data")->GetType(), "Generic Mono");
}

// A list read with more elements than it holds, within its item array, keeps that array and the objects in it; one
// read with fewer gets an item array of exactly that many.
TEST_F(ScriptFieldBytesTest, AListKeepsItsItemArrayOnlyWhileTheStoredElementsFitAndAreNoFewer)
{
    MakeBehaviour("Lister");
    MonoObject* list = Field("motifs");
    MonoClassField* items = mono_class_get_field_from_name(mono_object_get_class(list), "_items");
    const auto itemArray = [&] {
        MonoArray* array = nullptr;
        mono_field_get_value(list, items, &array);
        return array;
    };
    MonoArray* before = itemArray();
    ASSERT_EQ(mono_array_length(before), 4u);
    MonoObject* first = mono_array_get(before, MonoObject*, 0);

    const auto readMotifs = [&](std::int32_t count) {
        m_Bytes.clear();
        AddNativePart();
        Add(count);
        for (std::int32_t motif = 0; motif < count; ++motif)
        {
            Add(1);
            m_Bytes.insert(m_Bytes.end(), {'x', 0, 0, 0});
            Add(4);
        }
        EXPECT_TRUE(Read());
        EXPECT_EQ(Field("motifs"), list);
    };
    readMotifs(4);
    EXPECT_EQ(itemArray(), before);
    EXPECT_EQ(mono_array_get(before, MonoObject*, 0), first);
    readMotifs(1);
    ASSERT_NE(itemArray(), before);
    EXPECT_EQ(mono_array_length(itemArray()), 1u);
}

// A class's wish for its private fields to be stored is its own: a class derived from it keeps its private fields
// out.
TEST_F(ScriptFieldBytesTest, PrivateFieldsAreStoredOnlyForTheClassThatAsks)
{
    MakeBehaviour("Hoarder");
    EXPECT_THAT(FieldNames(), testing::ElementsAre("m_GameObject", "m_Enabled", "m_Script", "m_Name", "kept"));
    MakeBehaviour("LesserHoarder");
    EXPECT_THAT(FieldNames(), testing::ElementsAre("m_GameObject", "m_Enabled", "m_Script", "m_Name", "kept"));
}

// A behaviour's state is copied onto one of the same script, and refused for one whose script has other fields.
TEST_F(ScriptFieldBytesTest, StateIsCopiedOnlyBetweenBehavioursOfTheSameFields)
{
    MonoObject* instance = m_Behaviour->GetInstance();
    MonoClassField* values = mono_class_get_field_from_name(mono_object_get_class(instance), "values");
    MonoArray* stored = mono_array_new(mono_domain_get(), mono_get_int32_class(), 2);
    mono_array_set(stored, std::int32_t, 1, 8);
    mono_field_set_value(instance, values, stored);
    auto* twin = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
    twin->SetScript(m_Script);
    MonoScript* otherScript = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Keeper"));
    auto* other = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
    other->SetScript(otherScript);
    LogCapture log;

    CopySerializedState(*m_Behaviour, *twin);
    CopySerializedState(*m_Behaviour, *other);

    MonoArray* copied = nullptr;
    mono_field_get_value(twin->GetInstance(), values, &copied);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(mono_array_length(copied), 2u);
    EXPECT_EQ(mono_array_get(copied, std::int32_t, 1), 8);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Source and Destination Types do not match"));
    DestroySingleObject(twin);
    DestroySingleObject(other);
    DestroySingleObject(otherScript);
}

// Moves the references to one object to another, and notes the flags that each reference was met with.
class Redirect final : public GenerateIDFunctor
{
public:
    Redirect(std::int32_t from, std::int32_t to) : m_From(from), m_To(to) {}

    std::int32_t RemapID(std::int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        m_Met.emplace_back(instanceID, metaFlags);
        return instanceID == m_From ? m_To : instanceID;
    }

    std::int32_t m_From;
    std::int32_t m_To;
    std::vector<std::pair<std::int32_t, TransferMetaFlags>> m_Met;
};

// Collecting references visits a script's reference as a script field and leaves it as it was; only a remap that
// writes back moves it.
TEST_F(ScriptFieldBytesTest, ARemapChangesAReferenceFieldOnlyWhenItWritesBack)
{
    MakeBehaviour("Keeper");
    Transform* first = CreateGameObjectWithTransform("First").QueryComponent<Transform>();
    Transform* second = CreateGameObjectWithTransform("Second").QueryComponent<Transform>();
    MonoObject* instance = m_Behaviour->GetInstance();
    MonoClassField* anchor = mono_class_get_field_from_name(mono_object_get_class(instance), "anchor");
    mono_field_set_value(instance, anchor, ObjectToScriptingWrapper(first));

    for (const bool writeBack : {false, true})
    {
        Redirect redirect(first->GetInstanceID(), second->GetInstanceID());
        IDRemapTransfer transfer(redirect, kNoTransferFlags, writeBack);
        m_Behaviour->TransferRemap(transfer);
        const auto asScriptField =
            testing::Truly([](TransferMetaFlags flags) { return (flags & kMetaScriptField) != 0; });
        EXPECT_THAT(redirect.m_Met, testing::Contains(testing::Pair(first->GetInstanceID(), asScriptField)));
        EXPECT_EQ(Field("anchor"), ObjectToScriptingWrapper(writeBack ? second : first)) << writeBack;
        // An array field that holds none gets an empty one from a remap that writes back.
        EXPECT_EQ(Field("pictures") != nullptr, writeBack);
    }
    // Collecting leaves even a reference to a destroyed object as it was.
    GameObject& gone = CreateGameObjectWithTransform("Gone");
    MonoObject* goneWrapper = ObjectToScriptingWrapper(gone.QueryComponent<Transform>());
    mono_field_set_value(instance, anchor, goneWrapper);
    DestroyObjectImmediate(&gone);
    Redirect collect(0, 0);
    IDRemapTransfer look(collect, kNoTransferFlags, /*writeBack=*/false);
    m_Behaviour->TransferRemap(look);
    EXPECT_EQ(Field("anchor"), goneWrapper);
    DestroyObjectImmediate(first->GetGameObject());
    DestroyObjectImmediate(second->GetGameObject());
}

// A remap that writes back a new script for the behaviour gives it that script and an instance of the script's class.
TEST_F(ScriptFieldBytesTest, ARemapThatWritesBackAnotherScriptChangesTheBehavioursScript)
{
    MonoClass* tripleClass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Triple");
    MonoScript* other = CreateMonoScriptForClass(tripleClass);
    for (const bool writeBack : {false, true})
    {
        Redirect redirect(m_Script->GetInstanceID(), other->GetInstanceID());
        IDRemapTransfer transfer(redirect, kNoTransferFlags, writeBack);
        m_Behaviour->TransferRemap(transfer);
        EXPECT_EQ(m_Behaviour->GetScript(), writeBack ? other : m_Script) << writeBack;
    }
    EXPECT_EQ(m_Behaviour->GetClass(), tripleClass);
    DestroySingleObject(other);
}
// An array or list of references stores an instance ID for each element, 0 for null, and reads into a new array of
// the stored length. A remap that writes back moves the elements of the array the field holds.
TEST_F(ScriptFieldBytesTest, ReferencesInArraysAndListsAreStoredByElement)
{
    MakeBehaviour("Linker");
    Transform* first = CreateGameObjectWithTransform("First").QueryComponent<Transform>();
    Transform* second = CreateGameObjectWithTransform("Second").QueryComponent<Transform>();
    MonoObject* instance = m_Behaviour->GetInstance();
    MonoClass* transformClass = mono_object_get_class(ObjectToScriptingWrapper(first));
    MonoArray* held = mono_array_new(mono_domain_get(), transformClass, 2);
    mono_array_setref(held, 0, ObjectToScriptingWrapper(first));
    mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), "anchors"), held);

    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    ASSERT_TRUE(WriteObjectToBuffer(*m_Behaviour, stored, kNoTransferFlags));
    AddNativePart();
    AddValues<std::int32_t>({2, first->GetInstanceID(), 0, 0, 0});
    Add(0);
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), m_Bytes);
    ASSERT_NE(Field("chain"), nullptr);

    m_Bytes.clear();
    AddNativePart();
    AddValues<std::int32_t>({1, second->GetInstanceID(), 0});
    AddValues<std::int32_t>({2, first->GetInstanceID(), 0, second->GetInstanceID(), 0});
    EXPECT_TRUE(Read());
    auto* anchors = reinterpret_cast<MonoArray*>(Field("anchors"));
    ASSERT_EQ(mono_array_length(anchors), 1u);
    EXPECT_EQ(mono_array_get(anchors, MonoObject*, 0), ObjectToScriptingWrapper(second));
    MonoObject* chain = Field("chain");
    std::int32_t chainCount = 0;
    mono_field_get_value(chain, mono_class_get_field_from_name(mono_object_get_class(chain), "_size"), &chainCount);
    EXPECT_EQ(chainCount, 2);

    Redirect redirect(second->GetInstanceID(), first->GetInstanceID());
    IDRemapTransfer transfer(redirect, kNoTransferFlags, /*writeBack=*/true);
    m_Behaviour->TransferRemap(transfer);
    EXPECT_EQ(Field("anchors"), reinterpret_cast<MonoObject*>(anchors));
    EXPECT_EQ(mono_array_get(anchors, MonoObject*, 0), ObjectToScriptingWrapper(first));
    const auto asScriptField = testing::Truly([](TransferMetaFlags flags) { return (flags & kMetaScriptField) != 0; });
    EXPECT_THAT(redirect.m_Met, testing::IsSupersetOf({testing::Pair(second->GetInstanceID(), asScriptField),
                                                       testing::Pair(first->GetInstanceID(), asScriptField),
                                                       testing::Pair(second->GetInstanceID(), asScriptField)}));

    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
    const TypeTree& vector = *FindTypeTreeNodeByPath(tree, "anchors");
    EXPECT_EQ(vector.GetType(), "vector");
    EXPECT_EQ(vector.m_MetaFlags & kMetaScriptField, kMetaScriptField);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "chain.Array.data")->GetType(), "PPtr<$Transform>");
    DestroyObjectImmediate(first->GetGameObject());
    DestroyObjectImmediate(second->GetGameObject());
}
// A null curve or gradient field gets a new object in every pass, a remap included; an element class's fields are
// described without one.
TEST_F(ScriptFieldBytesTest, CurvesAndGradientsAreMadeInEveryPassAndDescribedWithoutAnObject)
{
    MakeBehaviour("Shaper");
    ASSERT_EQ(Field("fade"), nullptr);
    Redirect collect(0, 0);
    IDRemapTransfer transfer(collect, kNoTransferFlags, /*writeBack=*/false);
    m_Behaviour->TransferRemap(transfer);
    EXPECT_NE(Field("fade"), nullptr);
    EXPECT_NE(Field("glow"), nullptr);

    TypeTree tree;
    BuildTypeTree(*m_Behaviour, tree, kNoTransferFlags);
    const std::pair<const char*, const char*> types[] = {
        {"fade", "AnimationCurve"},
        {"fade.m_PostInfinity", "int"},
        {"glow", "GradientNEW"},
        {"envelopes.Array.data.shape", "AnimationCurve"},
        {"envelopes.Array.data.tint", "GradientNEW"},
    };
    for (const auto& [path, type] : types)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(node->GetType(), type) << path;
    }
    for (const char* field : {"fade", "glow"})
        EXPECT_NE(FindTypeTreeNodeByPath(tree, field)->m_MetaFlags & kMetaScriptField, 0u) << field;
}

// A remap moves the references of a style in a script field, its backgrounds and its font, and nothing else of it.
TEST_F(ScriptFieldBytesTest, ARemapMovesTheReferencesOfAStyleField)
{
    MakeBehaviour("StyledPanel");
    auto* banner = static_cast<GUIStyle*>(GetNativePointerOfField(Field("banner"), kGUIStylePointerField));
    ASSERT_NE(banner, nullptr);
    banner->m_Normal.m_Background = PPtr<Texture2D>(41);
    banner->m_OnFocused.m_Background = PPtr<Texture2D>(43);
    banner->m_Font = PPtr<Font>(45);
    banner->m_FontSize = 41;
    MonoClass* styleClass = mono_object_get_class(Field("banner"));
    MonoObject* extra = mono_object_new(mono_domain_get(), styleClass);
    mono_runtime_object_init(extra);
    static_cast<GUIStyle*>(GetNativePointerOfField(extra, kGUIStylePointerField))->m_Hover.m_Background =
        PPtr<Texture2D>(47);
    MonoArray* extras = mono_array_new(mono_domain_get(), styleClass, 1);
    mono_array_setref(extras, 0, extra);
    MonoObject* instance = m_Behaviour->GetInstance();
    mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), "extras"), extras);

    Redirect redirect(41, 42);
    IDRemapTransfer transfer(redirect, kNoTransferFlags, /*writeBack=*/true);
    m_Behaviour->TransferRemap(transfer);

    EXPECT_EQ(banner->m_Normal.m_Background.GetInstanceID(), 42);
    EXPECT_EQ(banner->m_OnFocused.m_Background.GetInstanceID(), 43);
    EXPECT_EQ(banner->m_FontSize, 41);
    const auto asScriptField = testing::Truly([](TransferMetaFlags flags) { return (flags & kMetaScriptField) != 0; });
    EXPECT_THAT(redirect.m_Met,
                testing::IsSupersetOf({testing::Pair(41, asScriptField), testing::Pair(43, asScriptField),
                                       testing::Pair(45, asScriptField), testing::Pair(47, asScriptField)}));
}
} // namespace
