// Transform: finding one by a path of names.
#include "Objects/Transform.h"

#include "Core/Threads/NestingDepth.h"
#include "Objects/ActiveGameObjectLists.h"
#include "Objects/GameObject.h"

namespace
{
constexpr char kSeparator = '/';
constexpr std::string_view kParentName = "..";

// The lookups under way, so that no path can exhaust the stack.
using NestedLookup = NestingDepth<struct PathLookups>;
// Each further segment of a path nests another FindChild, so this also bounds the segments. Beyond
// it the answer is null, as for no match.
constexpr int kMaxLookupDepth = 2000;

// Follows a path that starts with the name of `first`, which may itself hold separators.
Transform* FindActiveFrom(const GameObject& first, std::string_view path, bool mustBeRoot)
{
    const std::string_view name = first.GetName();
    if (!path.starts_with(name))
        return nullptr;
    // The name must end where a segment ends: "Arm" matches "Arm" and "Arm/Hand", but not
    // "Armour". A name such as "a/b" is matched whole, leaving "c" of "a/b/c".
    path.remove_prefix(name.size());
    if (path.starts_with(kSeparator))
        path.remove_prefix(1);
    else if (!path.empty())
        return nullptr;

    Transform* start = first.GetTransform();
    if (!start || (mustBeRoot && start->GetParent()))
        return nullptr;

    Transform* found = path.empty() ? start : start->FindChild(path);
    const GameObject* owner = found ? found->GetGameObject() : nullptr;
    // FindChild also passes through inactive children, so the result is checked for activity
    // itself.
    return owner && owner->IsActive() ? found : nullptr;
}
} // namespace

Transform* Transform::FindChild(std::string_view path) const
{
    const NestedLookup lookup;
    if (NestedLookup::Get() > kMaxLookupDepth)
        return nullptr;
    if (path.starts_with(kSeparator))
        return FindActiveTransformWithPath(path);

    // Without a separator the segment is the whole path, and continueFrom returns the transform
    // itself. For "Arm/Hand" it goes on from "Arm" with "Hand".
    const std::string_view segment = path.substr(0, path.find(kSeparator));
    const auto continueFrom = [&](Transform* next) {
        return next && segment.size() < path.size() ? next->FindChild(path.substr(segment.size() + 1)) : next;
    };
    if (segment == kParentName)
        return continueFrom(GetParent());

    for (std::size_t slot = 0; slot < GetChildCount(); ++slot)
    {
        Transform* child = GetChild(slot);
        if (!child || child->GetName() != segment)
            continue;
        // Siblings may share a name. When the rest of the path fails under one, the next is tried.
        if (Transform* found = continueFrom(child))
            return found;
    }
    return nullptr;
}

Transform* FindActiveTransformWithPath(std::string_view path)
{
    const bool mustBeRoot = path.starts_with(kSeparator);
    if (mustBeRoot)
        path.remove_prefix(1);
    if (path.empty())
        return nullptr;

    ActiveGameObjectLists& active = GetActiveGameObjectLists();
    // Tagged objects are searched first, so a tagged match wins over an untagged one.
    for (List<GameObject>* list : {&active.tagged, &active.untagged})
    {
        for (const GameObject& gameObject : *list)
        {
            if (Transform* found = FindActiveFrom(gameObject, path, mustBeRoot))
                return found;
        }
    }
    return nullptr;
}
