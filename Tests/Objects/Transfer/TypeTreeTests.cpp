/*
 * Describes a small structure as a type tree and checks finding nodes by path, their offsets and
 * indices, copying, resetting and comparing. The fixture builds the tree once per test, and tests
 * that alter it work on their own instance or a copy. The last test covers the table of renamed
 * types and fields, which needs no tree.
 */
#include "Core/Math/AABB.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gtest/gtest.h>

namespace
{
// One field of fixed size, one nested and one of variable size with padding inside, so each can be
// seen to affect the root or not.
struct Crate
{
    int cached = 0;
    AABB bounds;
    std::vector<std::string> labels;

    static const char* GetTypeString() { return "Crate"; }

    void Transfer(auto& transfer)
    {
        // The flag costs the field its index only if the transfer is also asked to skip such
        // fields.
        transfer.Transfer(cached, "cached", kMetaNotIndexed);
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(labels, "labels");
    }
};

class TypeTreeTest : public testing::Test
{
protected:
    TypeTreeTest() { Describe(m_Crate, m_Tree); }

    // Applies one change to the last field, labels, of a copy and compares it with the untouched
    // tree. It takes a plain function pointer, so the lambdas passed in cannot capture anything.
    bool IsEqualAfter(void (*change)(TypeTree&)) const
    {
        TypeTree copy;
        copy.CopyFrom(m_Tree);
        change(copy.m_Children.back());
        return TypeTree::IsEqual(m_Tree, copy);
    }

    Crate m_Crate;
    TypeTree m_Tree;
};
} // namespace

TEST_F(TypeTreeTest, FieldsAreFoundByPathAndKnowWhereTheyLie)
{
    // Four bytes of cached, twelve of m_Center and four of the extent's x come first: 4 + 12 + 4 =
    // 20.
    EXPECT_EQ(FindTypeTreeNodeByPath(m_Tree, "bounds.m_Extent.y")->m_ByteOffset, 20);
    // The elements of a vector lie in memory of their own, at no fixed distance from the crate.
    EXPECT_EQ(FindTypeTreeNodeByPath(m_Tree, "labels.Array.data")->m_ByteOffset, TypeTree::kUnknownOffset);
    EXPECT_TRUE(FindTypeTreeNodeByPath(m_Tree, "labels.Array")->m_IsArray);
    // Names must match whole and in case, no level may be left out, as in "bounds.x", and the
    // root's own name is not part of a path.
    for (const char* path : {"", "Bounds", "bound", "bounds.", "bounds.x", "value.bounds"})
        EXPECT_EQ(FindTypeTreeNodeByPath(m_Tree, path), nullptr) << path;
}

TEST_F(TypeTreeTest, VariableSizeAndPaddingReachTheRoot)
{
    // The strings in labels vary in length and are padded; both facts must pass up through every
    // level to the root.
    EXPECT_EQ(m_Tree.m_ByteSize, TypeTree::kVariableSize);
    EXPECT_EQ(m_Tree.m_MetaFlags, kMetaChildAligns);
}

TEST_F(TypeTreeTest, MarkedFieldsLoseTheirIndexOnlyOnRequest)
{
    TypeTree sparse;
    Describe(m_Crate, sparse, kTransferSkipUnindexedFields);

    // Indices count from the root at 0, so cached has 1 and bounds 2. With cached skipped, bounds
    // moves up to 1.
    EXPECT_EQ(FindTypeTreeNodeByPath(m_Tree, "bounds")->m_Index, 2);
    EXPECT_EQ(FindTypeTreeNodeByPath(sparse, "cached")->m_Index, TypeTree::kNoIndex);
    EXPECT_EQ(FindTypeTreeNodeByPath(sparse, "bounds")->m_Index, 1);
}

TEST_F(TypeTreeTest, ACopyReplacesWhatWasThereAndSharesTheNames)
{
    TypeTree copy;
    // Five leftover children must vanish; the copy may not append to them.
    copy.m_Children.resize(5);
    // Set to something other than the usual 1, so that a version lost in copying would show.
    m_Tree.m_Children.front().m_Version = 3;
    copy.CopyFrom(m_Tree);

    EXPECT_EQ(Outline(copy), Outline(m_Tree));
    EXPECT_EQ(copy.m_Children.front().m_Version, 3);
    // Pointers are compared, not text: both trees refer to the same characters.
    EXPECT_EQ(copy.GetType().data(), m_Tree.GetType().data());
    EXPECT_EQ(copy.m_Children.back().GetName().data(), m_Tree.m_Children.back().GetName().data());
    // The parent link must lead into the copy, or it would dangle once the source is gone. Offsets
    // are not taken over, while indices are.
    EXPECT_EQ(copy.m_Children.back().m_Father, &copy);
    EXPECT_EQ(copy.m_Children.back().m_ByteOffset, TypeTree::kUnknownOffset);
    EXPECT_EQ(FindTypeTreeNodeByPath(copy, "bounds")->m_Index, 2);
    EXPECT_TRUE(FindTypeTreeNodeByPath(copy, "labels.Array")->m_IsArray);
}

TEST_F(TypeTreeTest, AResetNodeIsAsNew)
{
    TypeTree& bounds = *std::next(m_Tree.m_Children.begin());
    bounds.m_Version = 3;
    bounds.m_MetaFlags = kMetaAlignAfter;
    bounds.Reset();

    // Empty type, space, empty name, space and the size. The version is back at 1 and the flags
    // are gone, or they would appear here.
    EXPECT_EQ(Outline(bounds), "  -1");
    EXPECT_EQ(bounds.m_Index, TypeTree::kNoIndex);
    EXPECT_FALSE(bounds.m_IsArray);
    EXPECT_EQ(bounds.m_Father, nullptr);
    EXPECT_EQ(bounds.m_ByteOffset, TypeTree::kUnknownOffset);
    EXPECT_EQ(bounds.m_Data, nullptr);
}

TEST_F(TypeTreeTest, EqualityLooksOnlyAtWhatChangesTheStoredForm)
{
    // An index or a hidden flag leaves the stored bytes as they are; alignment, version, size,
    // names and children count as differences.
    EXPECT_TRUE(IsEqualAfter([](TypeTree& node) { node.m_Index = 99; }));
    EXPECT_TRUE(IsEqualAfter([](TypeTree& node) { node.m_MetaFlags |= kMetaHidden; }));
    EXPECT_FALSE(IsEqualAfter([](TypeTree& node) { node.m_MetaFlags |= kMetaAlignAfter; }));
    EXPECT_FALSE(IsEqualAfter([](TypeTree& node) { node.m_Version = 2; }));
    EXPECT_FALSE(IsEqualAfter([](TypeTree& node) { node.m_ByteSize = 8; }));
    EXPECT_FALSE(IsEqualAfter([](TypeTree& node) { node.SetName("tags"); }));
    EXPECT_FALSE(IsEqualAfter([](TypeTree& node) { node.SetType("list"); }));
    EXPECT_FALSE(IsEqualAfter([](TypeTree& node) { node.m_Children.clear(); }));
}

TEST(TransferNameConversions, AFormerNameMayHaveSeveralSuccessorsButOnlyOneDirection)
{
    TransferNameConversions names;
    names.RegisterCommonTypeConversions();
    names.RegisterFieldRename("Crate", "tags", "labels");

    // One former type may lead to several new ones, but a conversion registered from three to four
    // components says nothing about the way back.
    EXPECT_TRUE(names.HasTypeConversion("Vector3f", "Vector2f"));
    EXPECT_TRUE(names.HasTypeConversion("Vector3f", "Vector4f"));
    EXPECT_FALSE(names.HasTypeConversion("Vector4f", "Vector3f"));
    EXPECT_TRUE(names.HasFieldRename("Crate", "tags", "labels"));
    EXPECT_FALSE(names.HasFieldRename("Crate", "labels", "tags"));

    names.Clear();
    // Fails if either kind of entry survives Clear, as both tests must be false.
    EXPECT_FALSE(names.HasTypeConversion("Vector3f", "Vector2f") || names.HasFieldRename("Crate", "tags", "labels"));
}
