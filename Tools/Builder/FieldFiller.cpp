#include "Tools/Builder/FieldFiller.h"

#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tools/Builder/Bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <utility>

namespace
{
constexpr std::string_view kReferencePrefix = "PPtr<";

template <class T>
void AppendNumber(Bytes& out, const SourceNode& value)
{
    if constexpr (std::floating_point<T>)
    {
        AppendNative(out, value.As<T>("a number"));
    }
    else if constexpr (std::same_as<T, bool>)
    {
        AppendNative(out, value.As<bool>("true or false"));
    }
    else
    {
        using Wide = std::conditional_t<std::same_as<T, std::uint64_t>, T, std::int64_t>;
        const auto number = value.As<Wide>("a whole number");
        if (!std::in_range<T>(number))
            value.Fail(value.GetText() + " is out of range");
        AppendNative(out, static_cast<T>(number));
    }
}

const std::map<std::string_view, void (*)(Bytes&, const SourceNode&)> kNumberWriters = {
    {"bool", AppendNumber<bool>},
    {"char", AppendNumber<std::int8_t>},
    {"SInt8", AppendNumber<std::int8_t>},
    {"UInt8", AppendNumber<std::uint8_t>},
    {"SInt16", AppendNumber<std::int16_t>},
    {"UInt16", AppendNumber<std::uint16_t>},
    {"int", AppendNumber<std::int32_t>},
    {"SInt32", AppendNumber<std::int32_t>},
    {"UInt32", AppendNumber<std::uint32_t>},
    {"unsigned int", AppendNumber<std::uint32_t>},
    {"SInt64", AppendNumber<std::int64_t>},
    {"UInt64", AppendNumber<std::uint64_t>},
    {"float", AppendNumber<float>},
    {"double", AppendNumber<double>},
};

// A toggle stored in a byte, as script booleans are, may be written true or false.
bool IsWrittenAsTruth(const TypeTree& field, const SourceNode& value)
{
    if ((field.m_MetaFlags & kMetaToggle) == 0 || field.m_ByteSize != 1 || !value.IsScalar())
        return false;
    const std::string text = value.GetText();
    return text == "true" || text == "false";
}

// A colour of bytes, stored packed in one word, may be written as its four channels, red, green, blue and alpha, each
// 0 to 255. (A colour of floats has four fields and is written as their values.)
bool IsWrittenAsChannels(const TypeTree& field, const SourceNode& value)
{
    return field.GetType() == "ColorRGBA" && field.m_Children.size() == 1 && field.m_Children.front().m_ByteSize == 4 &&
           value.IsPresent() && !value.IsMap() && !value.IsScalar();
}

// Walks a type tree and writes each field's stored form: from the YAML where it is given, else from the old bytes.
// The elements of a new list have no old bytes, and start from the values that the tree was described with.
class FieldMerger
{
public:
    FieldMerger(std::span<const std::uint8_t> oldBytes, const ReferenceResolver& resolve)
        : m_Old(oldBytes), m_Resolve(resolve)
    {
    }

    void Merge(const TypeTree& field, const SourceNode& value)
    {
        if (field.m_IsArray)
            MergeArray(field.m_Children.back(), value);
        else if (field.GetType().starts_with(kReferencePrefix) && value.IsPresent())
            SetReference(field, value);
        else if (field.m_Children.empty() && field.m_ByteSize > 0)
            MergeNumber(field, value);
        else
            MergeStructure(field, value);
        AlignAfter(field);
    }

    const Bytes& GetResult() const { return m_Out; }

private:
    void AlignAfter(const TypeTree& field)
    {
        if ((field.m_MetaFlags & kMetaAlignAfter) == 0)
            return;
        PadToWord(m_Out);
        if (m_HasOldBytes)
            m_OldPosition = RoundUpToWord(m_OldPosition);
    }

    // Null inside a new list.
    const std::uint8_t* TakeOld(std::size_t size)
    {
        return m_HasOldBytes ? m_Old.data() + std::exchange(m_OldPosition, m_OldPosition + size) : nullptr;
    }

    void MergeNumber(const TypeTree& field, const SourceNode& value)
    {
        const std::uint8_t* old = TakeOld(field.m_ByteSize);
        if (value.IsPresent() && IsWrittenAsTruth(field, value))
            AppendNumber<bool>(m_Out, value);
        else if (value.IsPresent())
            kNumberWriters.at(field.GetType())(m_Out, value);
        else
            Append(m_Out, std::span(old != nullptr ? old : field.m_DescribedValue.data(), field.m_ByteSize));
    }

    void SetReference(const TypeTree& field, const SourceNode& value)
    {
        std::string_view className = field.GetType().substr(kReferencePrefix.size());
        className.remove_suffix(1);
        TakeOld(field.m_ByteSize);
        AppendNative(m_Out, m_Resolve(value, className));
        AppendNative(m_Out, std::int32_t{0});
    }

    void MergeStructure(const TypeTree& field, const SourceNode& value)
    {
        // A container is a structure around its array, and a structure of one field may be written as that field.
        const bool isContainer = field.m_Children.size() == 1 && field.m_Children.front().m_IsArray &&
                                 field.m_Children.front().GetName() == "Array";
        if (IsWrittenAsChannels(field, value))
            MergeChannels(field, value);
        else if (isContainer || (field.m_Children.size() == 1 && value.IsScalar()))
            Merge(field.m_Children.front(), value);
        else if (value.IsPresent() && !value.IsMap())
            MergeByPosition(field, value.GetItems(), value);
        else
            MergeByName(field, value);
    }

    void MergeChannels(const TypeTree& field, const SourceNode& value)
    {
        const std::vector<SourceNode> channels = value.GetItems();
        if (channels.size() != 4)
            value.Fail("a colour takes 4 channels, red, green, blue and alpha");
        TakeOld(field.m_Children.front().m_ByteSize);
        for (const SourceNode& channel : channels)
            AppendNumber<std::uint8_t>(m_Out, channel);
    }

    void MergeByName(const TypeTree& field, const SourceNode& value)
    {
        for (const SourceNode::Entry& entry : value.GetEntries())
        {
            const std::string name = entry.key.GetText();
            if (std::ranges::find(field.m_Children, name, &TypeTree::GetName) == field.m_Children.end())
                entry.key.Fail(std::string(field.GetType()) + " has no field \"" + name + '"');
        }
        for (const TypeTree& child : field.m_Children)
            Merge(child, value[std::string(child.GetName())]);
    }

    void MergeByPosition(const TypeTree& field, const std::vector<SourceNode>& items, const SourceNode& where)
    {
        if (items.size() != field.m_Children.size())
            where.Fail(std::string(field.GetType()) + " takes " + std::to_string(field.m_Children.size()) + " values");
        auto item = items.begin();
        for (const TypeTree& child : field.m_Children)
            Merge(child, *item++);
    }

    void MergeArray(const TypeTree& element, const SourceNode& value)
    {
        const std::size_t start = m_Out.size();
        std::int32_t oldCount = 0;
        if (const std::uint8_t* old = TakeOld(sizeof(oldCount)))
            std::memcpy(&oldCount, old, sizeof(oldCount));
        AppendNative(m_Out, oldCount);
        for (std::int32_t i = 0; i < oldCount; ++i)
            Merge(element, {});
        if (!value.IsPresent())
            return;

        m_Out.resize(start);
        const bool hadOldBytes = std::exchange(m_HasOldBytes, false);
        WriteElements(element, value);
        m_HasOldBytes = hadOldBytes;
    }

    void WriteElements(const TypeTree& element, const SourceNode& value)
    {
        if (element.GetType() == "char" && value.IsScalar())
        {
            const std::string text = value.GetText();
            WriteCount(text.size());
            Append(m_Out, text);
        }
        else if (element.GetType() == "pair" && value.IsMap())
        {
            const std::vector<SourceNode::Entry> entries = value.GetEntries();
            WriteCount(entries.size());
            for (const auto& [key, mapped] : entries)
            {
                MergeByPosition(element, {key, mapped}, value);
                AlignAfter(element);
            }
        }
        else
        {
            const std::vector<SourceNode> items = value.GetItems();
            WriteCount(items.size());
            for (const SourceNode& item : items)
                Merge(element, item);
        }
    }

    void WriteCount(std::size_t count) { AppendNative(m_Out, static_cast<std::int32_t>(count)); }

    std::span<const std::uint8_t> m_Old;
    std::size_t m_OldPosition = 0;
    bool m_HasOldBytes = true;
    const ReferenceResolver& m_Resolve;
    Bytes m_Out;
};
} // namespace

void FillFields(Object& object, const SourceNode& fields, const ReferenceResolver& resolve)
{
    if (fields.GetEntries().empty())
        return;
    TypeTree tree;
    BuildTypeTree(object, tree, kNoTransferFlags);
    dynamic_array<std::uint8_t> oldBytes(MemoryLabel::Serialization);
    WriteObjectToBuffer(object, oldBytes, kNoTransferFlags);

    FieldMerger merger({oldBytes.data(), oldBytes.size()}, resolve);
    merger.Merge(tree, fields);
    ReadObjectFromBuffer(object, merger.GetResult(), kNoTransferFlags);
}

void FillGeneratedFields(Object& object, const YAML::Node& fields)
{
    const auto resolve = [](const SourceNode& reference, std::string_view) {
        return reference.As<InstanceID>("an instance ID");
    };
    FillFields(object, SourceNode(fields), resolve);
}
