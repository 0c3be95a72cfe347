// Helpers for tests that compare stored forms with bytes and type trees written by hand.
#pragma once

#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"

#include <sstream>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The memory of the values, one after the other.
Bytes Pack(const auto&... values)
{
    // Values follow each other without padding, in the byte order of the machine. A string literal
    // brings its terminator: "abc" gives four bytes, so the terminator doubles as padding.
    Bytes bytes;
    const auto append = [&](const auto& value) {
        for (const std::byte byte : std::as_bytes(std::span(&value, 1)))
            bytes.push_back(static_cast<std::uint8_t>(byte));
    };
    (append(values), ...);
    return bytes;
}

template <class T>
Bytes Store(T value, TransferFlags flags = kNoTransferFlags)
{
    // The value is taken as a copy because Transfer needs something it may modify, even when
    // writing. FinishWriting has to come before the buffer is looked at.
    dynamic_array<std::uint8_t> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(sink, flags);
    transfer.Transfer(value, "value");
    transfer.FinishWriting();
    return Bytes(buffer.begin(), buffer.end());
}

template <class T>
T Load(const Bytes& bytes, T value = T(), TransferFlags flags = kNoTransferFlags)
{
    // The value passed in is what the read starts from, so a test can check what happens to old
    // contents.
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(source, 0, bytes.size(), flags);
    transfer.Transfer(value, "value");
    transfer.End();
    return value;
}

template <class T>
void Describe(T& value, TypeTree& tree, TransferFlags flags = kNoTransferFlags)
{
    // Address and size of a live value are passed along, so that nodes can be given their offsets
    // within it.
    TypeTreeTransfer(tree, flags, &value, sizeof(value)).Transfer(value, "value");
}

// "type name size [vVERSION] [#META] [{children}]"
inline std::string Outline(const TypeTree& node)
{
    std::ostringstream text;
    text << node.GetType() << ' ' << node.GetName() << ' ' << node.m_ByteSize;
    if (node.m_Version != 1)
        text << " v" << node.m_Version;
    // The switch to hex stays on for this stream, but children are outlined by their own calls
    // with their own streams, so their sizes remain decimal.
    if (node.m_MetaFlags != kNoMetaFlags)
        text << " #" << std::hex << node.m_MetaFlags;
    // The first child, recognised by its address, opens the brace; the others get a comma.
    for (const TypeTree& child : node.m_Children)
        text << (&child == &node.m_Children.front() ? " {" : ", ") << Outline(child);
    return text.str() + (node.m_Children.empty() ? "" : "}");
}

template <class T>
std::string OutlineOf()
{
    T value{};
    TypeTree tree;
    Describe(value, tree);
    return Outline(tree);
}
