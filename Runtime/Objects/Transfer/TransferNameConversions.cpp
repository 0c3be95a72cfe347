/*
 * Keeps two lookup tables that let a reader accept data stored under other type names or earlier
 * field names. Registration fills them and the two Has queries search them. There is one shared
 * instance, which Get makes on demand and Find merely looks up.
 */
#include "Objects/Transfer/TransferNameConversions.h"

#include "Core/Process/RuntimeInitializers.h"

#include <algorithm>

namespace
{
// A pair works in one direction: data stored as `stored` may be read by a field of type
// `accepting`, not the reverse.
struct TypeConversion
{
    std::string_view stored;
    std::string_view accepting;
};

// A stored type may be listed several times, once for each type that accepts it. Pairs are not
// chained: vector_map is accepted by map, and map by vector, yet vector_map is not accepted by
// vector.
constexpr TypeConversion kCommonTypeConversions[] = {
    {"PPtr<TransformComponent>", "PPtr<Transform>"},
    {"PPtr<FileTexture>", "PPtr<Texture2D>"},
    {"PPtr<FileTexture>", "PPtr<Texture>"},
    {"PPtr<Animation>", "PPtr<AnimationClip>"},
    {"PPtr<GOComponent>", "PPtr<Component>"},
    {"PPtr<Script>", "PPtr<TextAsset>"},
    {"UniqueIdentifier", "GUID"},
    {"Vector3f", "Vector2f"},
    {"Vector3f", "Vector4f"},
    {"vector_set", "set"},
    {"vector_map", "map"},
    {"map", "vector"},
    {"set", "vector"},
    {"list", "vector"},
    {"deque", "vector"},
    {"dynamic_array", "vector"},
    {"TypelessData", "dynamic_array"},
    {"tricky_vector", "vector"},
    {"PPtr<DataTemplate>", "PPtr<Prefab>"},
    {"PPtr<EditorExtension>", "PPtr<Object>"},
    {"GUIStyle", "vector"},
    {"Generic Mono", "GUIStyle"},
    {"Generic Mono", "RectOffset"},
    {"Generic Mono", "GUIStyleState"},
    {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
    {"PPtr<$Font>", "PPtr<Font>"},
    {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
    {"AvatarSkeletonMaskElement", "TransformMaskElement"},
};

// Made at the first use, which may come before the runtime initialisers run (the object storage registers the common
// conversions as it is made), and destroyed by their clean-up only, never by the exit handlers: a process whose start
// failed ends with the object storage alive, and that clears the table as it goes.
TransferNameConversions* s_Conversions = nullptr;

TransferNameConversions& Make()
{
    if (!s_Conversions)
        s_Conversions = new TransferNameConversions;
    return *s_Conversions;
}

const RuntimeInitializer s_Initializer([] { Make(); },
                                       [] {
                                           delete s_Conversions;
                                           // With the pointer back at null, Find reports the table
                                           // as gone, and a later Get would make a new one in
                                           // place of returning a dead one.
                                           s_Conversions = nullptr;
                                       });
} // namespace

TransferNameConversions& TransferNameConversions::Get()
{
    return Make();
}

TransferNameConversions* TransferNameConversions::Find()
{
    return s_Conversions;
}

void TransferNameConversions::RegisterTypeConversion(std::string_view storedType, std::string_view acceptingType)
{
    // A multimap keeps all accepting types of one stored type. Registering a pair twice adds a
    // second entry, which changes no answer.
    m_AcceptingTypes.emplace(storedType, acceptingType);
}

void TransferNameConversions::RegisterFieldRename(std::string_view className, std::string_view oldName,
                                                  std::string_view newName)
{
    // The key holds the current name, and the set gathers all its former ones: registering "a" and
    // then "b" as old names of "c" leaves {"a", "b"} under "c".
    m_FormerFieldNames[{className, newName}].insert(oldName);
}

void TransferNameConversions::RegisterCommonTypeConversions()
{
    for (const TypeConversion& conversion : kCommonTypeConversions)
        RegisterTypeConversion(conversion.stored, conversion.accepting);
}

void TransferNameConversions::Clear()
{
    // This empties the tables but keeps the instance, so references from Get stay valid.
    m_AcceptingTypes.clear();
    m_FormerFieldNames.clear();
}

bool TransferNameConversions::HasTypeConversion(std::string_view storedType, std::string_view acceptingType) const
{
    // An unknown stored type gives an empty range, for which any_of answers false.
    const auto [first, last] = m_AcceptingTypes.equal_range(storedType);
    return std::any_of(first, last, [&](const auto& entry) { return entry.second == acceptingType; });
}

bool TransferNameConversions::HasFieldRename(std::string_view className, std::string_view oldName,
                                             std::string_view newName) const
{
    // The class name must match exactly: a rename registered for a base class is not found under a
    // derived one's name.
    const auto field = m_FormerFieldNames.find({className, newName});
    return field != m_FormerFieldNames.end() && field->second.contains(oldName);
}
