/*
 * Builds a type tree while a walk opens and closes fields. m_Current is the innermost open node:
 * BeginField moves it down to a new child, and EndField moves it back up, folding the child's size
 * into its parent. Begin and end calls must therefore pair up.
 */
#include "Objects/Transfer/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, TransferFlags flags, const void* object, std::size_t objectSize)
    : TransferBase(flags), m_Root(root), m_ObjectAddress(reinterpret_cast<std::uintptr_t>(object)),
      m_ObjectSize(objectSize)
{
}

void TypeTreeTransfer::BeginField(std::string_view name, std::string_view typeName, void* data,
                                  TransferMetaFlags metaFlags)
{
    TypeTree& node = m_Current ? m_Current->m_Children.emplace_back() : m_Root;
    node.m_Father = m_Current;
    node.SetName(name);
    node.SetType(typeName);
    // Children inherit the flags of their parent, except kMetaChildAligns, which travels upwards
    // in EndField. Unmasked, a field opened after an aligned sibling would claim aligned children
    // of its own.
    node.m_MetaFlags = m_Current ? (metaFlags | m_Current->m_MetaFlags) & ~kMetaChildAligns : metaFlags;
    node.m_ByteSize = 0;
    node.m_ByteOffset = GetByteOffset(data);
    node.m_Data = data;

    const bool unindexed = (node.m_MetaFlags & kMetaNotIndexed) != 0 && HasFlag(kTransferSkipUnindexedFields);
    // Indices follow the order of opening, parents before children, and an unindexed field uses up
    // no number.
    node.m_Index = unindexed ? TypeTree::kNoIndex : m_NextIndex++;
    m_Current = &node;
}

void TypeTreeTransfer::EndField()
{
    const TypeTree& child = *m_Current;
    m_Current = child.m_Father;
    if (!m_Current)
        return;

    // One variable-sized child makes every enclosing field variable: 4 and 4 add up to 8, but a
    // string beside them gives -1. Added as a plain number, that -1 would spoil the sum.
    if (child.m_ByteSize == TypeTree::kVariableSize || m_Current->m_ByteSize == TypeTree::kVariableSize)
        m_Current->m_ByteSize = TypeTree::kVariableSize;
    else
        m_Current->m_ByteSize += child.m_ByteSize;
    m_Current->m_MetaFlags |= child.m_MetaFlags & kMetaChildAligns;
}

void TypeTreeTransfer::BeginArray(std::string_view name, std::string_view typeName, void* size,
                                  TransferMetaFlags metaFlags)
{
    BeginField(name, typeName, nullptr, metaFlags);
    m_Current->m_IsArray = true;
    DescribeInteger("size", size, kNoMetaFlags);
}

void TypeTreeTransfer::EndArray()
{
    // The count and one element have been summed as if the size were fixed. It is overwritten
    // before EndField, which passes it on to the parents.
    m_Current->m_ByteSize = TypeTree::kVariableSize;
    EndField();
}

void TypeTreeTransfer::Align()
{
    if (!m_Current || m_Current->m_Children.empty())
        return;
    // The mark goes on the last closed child, so Align must follow that field's end and precede
    // its parent's.
    m_Current->m_Children.back().m_MetaFlags |= kMetaAlignAfter;
    m_Current->m_MetaFlags |= kMetaChildAligns;
}

void TypeTreeTransfer::TransferPPtr(std::int32_t& instanceID)
{
    // A reference is one number in memory but is described as two, 8 bytes in all. Only the first
    // has an address.
    DescribeInteger("m_FileID", &instanceID, kMetaHidden);
    DescribeInteger("m_PathID", nullptr, kMetaHidden);
}

void TypeTreeTransfer::TransferTypeless(std::size_t&, const char* name, TransferMetaFlags metaFlags)
{
    std::uint8_t element = 0;
    BeginArray(name, "TypelessData", nullptr, metaFlags);
    Transfer(element, "data", metaFlags);
    // The flag stays set until TransferTypelessData or ClearTypelessFlag clears it.
    m_InTypelessData = true;
    EndArray();
    // Called after EndArray, this marks the whole array and not its element.
    Align();
}

void TypeTreeTransfer::DescribeInteger(std::string_view name, void* data, TransferMetaFlags metaFlags)
{
    BeginField(name, "SInt32", data, metaFlags);
    m_Current->m_ByteSize = sizeof(std::int32_t);
    EndField();
}

std::int32_t TypeTreeTransfer::GetByteOffset(const void* data) const
{
    // An address below the object wraps around to a huge offset.
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(data) - m_ObjectAddress;
    // For an object of 64 bytes at 1000, a field at 1016 gets offset 16. An array's temporary
    // element lies outside and gets kUnknownOffset.
    return offset < m_ObjectSize ? static_cast<std::int32_t>(offset) : TypeTree::kUnknownOffset;
}
