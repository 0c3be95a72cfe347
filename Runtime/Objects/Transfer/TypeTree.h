// One field of a stored form and, through its children, everything inside it. A node owns its
// children, which stay at their addresses, and shares its names with its copies.
#pragma once

#include "Core/Memory/LabelledAllocator.h"
#include "Core/TransferMetaFlags.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>

class TypeTree
{
public:
    static constexpr std::int32_t kVariableSize = -1;
    static constexpr std::int32_t kNoIndex = -1;
    static constexpr std::int32_t kUnknownOffset = -1;

    TypeTree() = default;
    TypeTree(const TypeTree&) = delete;
    TypeTree& operator=(const TypeTree&) = delete;

    // Copies the description, but not where the fields lie in memory. Existing nodes are reused.
    void CopyFrom(const TypeTree& other);

    // Makes this node as it was when new.
    void Reset();

    // Whether data stored under one tree reads under the other: names, sizes, versions and padding.
    static bool IsEqual(const TypeTree& a, const TypeTree& b);

    std::string_view GetType() const { return m_Type ? m_Type.get() : ""; }
    std::string_view GetName() const { return m_Name ? m_Name.get() : ""; }
    void SetType(std::string_view type) { m_Type = MakeSharedText(type); }
    void SetName(std::string_view name) { m_Name = MakeSharedText(name); }

    std::list<TypeTree, LabelledAllocator<TypeTree, MemoryLabel::TypeTree>> m_Children;
    TypeTree* m_Father = nullptr;
    // Padding is not counted.
    std::int32_t m_ByteSize = kVariableSize;
    std::int32_t m_Index = kNoIndex;
    bool m_IsArray = false;
    std::int32_t m_Version = 1;
    TransferMetaFlags m_MetaFlags = kNoMetaFlags;
    // From the start of the described object.
    std::int32_t m_ByteOffset = kUnknownOffset;
    // Valid only while the object is being described.
    void* m_Data = nullptr;
    // The bytes of a number as it was then. Inside an array that is the value a new element has.
    std::array<std::uint8_t, sizeof(std::uint64_t)> m_DescribedValue{};

private:
    using SharedText = std::shared_ptr<const char[]>;

    static SharedText MakeSharedText(std::string_view text);

    SharedText m_Type;
    SharedText m_Name;
};

// `path` is field names joined by ".", starting among the children of `node`. Null if one is missing.
const TypeTree* FindTypeTreeNodeByPath(const TypeTree& node, std::string_view path);
