/*
 * Copies, compares and searches trees of field descriptions, each by recursion through the
 * children.
 */
#include "Objects/Transfer/TypeTree.h"

#include <algorithm>

void TypeTree::CopyFrom(const TypeTree& other)
{
    m_Children.resize(other.m_Children.size());
    auto otherChild = other.m_Children.begin();
    for (TypeTree& child : m_Children)
    {
        child.CopyFrom(*otherChild++);
        // The copied child must point to its parent in this tree, not to the one in `other`.
        child.m_Father = this;
    }

    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlags = other.m_MetaFlags;
}

void TypeTree::Reset()
{
    // Copying a new node drops the children and restores the defaults; the fields set below are
    // ones CopyFrom leaves alone.
    CopyFrom(TypeTree());
    m_Father = nullptr;
    m_ByteOffset = kUnknownOffset;
    m_Data = nullptr;
}

bool TypeTree::IsEqual(const TypeTree& a, const TypeTree& b)
{
    // Of the meta flags only the padding one is compared, and indices and memory offsets are
    // ignored. Children must match in number and order.
    return a.m_ByteSize == b.m_ByteSize && a.GetName() == b.GetName() && a.GetType() == b.GetType() &&
           a.m_Version == b.m_Version && (a.m_MetaFlags & kMetaAlignAfter) == (b.m_MetaFlags & kMetaAlignAfter) &&
           std::ranges::equal(a.m_Children, b.m_Children, IsEqual);
}

TypeTree::SharedText TypeTree::MakeSharedText(std::string_view text)
{
    // The array starts zeroed, so the extra byte ends the text, which GetType and GetName rely on:
    // "int" takes four bytes.
    auto characters = std::allocate_shared<char[]>(LabelledAllocator<char, MemoryLabel::TypeTree>(), text.size() + 1);
    text.copy(characters.get(), text.size());
    return characters;
}

const TypeTree* FindTypeTreeNodeByPath(const TypeTree& node, std::string_view path)
{
    // Each call resolves one name: "m_Bulbs.Array.data" finds m_Bulbs here, then searches it for
    // "Array.data". Among children of the same name the first wins.
    const std::size_t dot = path.find('.');
    const auto child = std::ranges::find(node.m_Children, path.substr(0, dot), &TypeTree::GetName);
    if (child == node.m_Children.end())
        return nullptr;
    return dot == std::string_view::npos ? &*child : FindTypeTreeNodeByPath(*child, path.substr(dot + 1));
}
