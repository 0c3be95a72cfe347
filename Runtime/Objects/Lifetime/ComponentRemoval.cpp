/*
 * Refuses to let a component go while another on the same game object would lose something it
 * requires. CanRemoveComponent settles unlisted components and the Transform first, then has
 * ListDependants count the requirements that would go unmet. A twin of the removed component
 * overrules that list.
 */
#include "Objects/Lifetime/ComponentRemoval.h"

#include "Objects/ComponentCursor.h"
#include "Objects/Lifetime/ComponentRequirements.h"
#include "Objects/ScriptComponents.h"

#include <algorithm>

namespace
{
std::string GetDisplayName(const Component& component)
{
    const Object* script = GetScriptOf(component);
    return script ? script->GetName() + std::string(" (Script)") : component.GetClassName();
}

// Whether a third component of the game object, or the replacement, is of the type too.
bool HasSubstitute(ScriptingClass& type, const Component& removed, const Component& dependant, ClassID replacement)
{
    for (ComponentCursor cursor(*removed.GetGameObject()); const Component* other = cursor.Next();)
    {
        // The dependant is left out too, so a script that is of the type it requires cannot serve
        // as its own substitute.
        if (other != &removed && other != &dependant && ComponentIsOfScriptingClass(*other, type))
            return true;
    }
    return replacement != ClassID::Undefined &&
           ScriptingClassDerivesFrom(GetScriptingHooks()->GetClassOfEngineClass(replacement), type);
}

// How many of the dependant's requirements only the removed component meets.
std::ptrdiff_t CountUnmetRequirements(const Component& dependant, const Component& removed, ClassID replacement)
{
    const auto isUnmet = [&](ScriptingClass* type) {
        return ComponentIsOfScriptingClass(removed, *type) && !HasSubstitute(*type, removed, dependant, replacement);
    };
    // Engine requirements match by exact class ID and ignore both substitutes and the replacement;
    // a second component of the same class is left to HasTwin. Script requirements match by
    // scripting type and go through HasSubstitute.
    return std::ranges::count(GetRequiredComponentClasses(dependant.GetClassID()), removed.GetClassID()) +
           std::ranges::count_if(GetTypesRequiredByScript(GetScriptOf(dependant)), isUnmet);
}

std::string ListDependants(const Component& removed, ClassID replacement)
{
    std::string list;
    for (ComponentCursor cursor(*removed.GetGameObject()); const Component* other = cursor.Next();)
    {
        if (other == &removed)
            continue;
        // A dependant is named once per unmet requirement, so a script with two required types
        // that only this component meets is listed twice.
        for (auto count = CountUnmetRequirements(*other, removed, replacement); count > 0; --count)
            list += (list.empty() ? "" : ", ") + GetDisplayName(*other);
    }
    return list;
}

bool HasTwin(const Component& component)
{
    for (ComponentCursor cursor(*component.GetGameObject()); const Component* other = cursor.Next();)
    {
        // Scripts share the class ID of MonoBehaviour, so their script classes are compared as
        // well; otherwise any other script would pass for a twin.
        if (other != &component && other->GetClassID() == component.GetClassID() &&
            GetClassOfScript(GetScriptOf(*other)) == GetClassOfScript(GetScriptOf(component)))
            return true;
    }
    return false;
}
} // namespace

bool CanRemoveComponent(const Component& component, ClassID replacement, std::string& error)
{
    // The exit for an unlisted component gives no reason, so a text left over from an earlier call
    // must not remain.
    error.clear();
    const GameObject* gameObject = component.GetGameObject();
    if (!gameObject || gameObject->GetComponentIndex(component) == GameObject::kNotListed)
        return false;

    if (component.GetClassID() == ClassID::Transform)
    {
        error = "Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' on "
                "the game object instead. Destroying the transform component is not allowed.";
        return false;
    }

    const std::string dependants = ListDependants(component, replacement);
    if (dependants.empty() || HasTwin(component))
        return true;

    error = "Can't remove " + GetDisplayName(component) + " because " + dependants + " depends on it";
    return false;
}
