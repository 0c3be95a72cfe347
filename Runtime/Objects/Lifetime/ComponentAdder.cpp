/*
 * Adds a component to a game object after adding whatever that component requires. Add tests
 * whether the game object accepts the class, meets the requirements and then creates and attaches
 * the component. Requirements go back through Add, so theirs are met before they are attached
 * themselves. Callbacks run along the way, so the game object, the script and the new component
 * are held as references and looked up again. A null result with an empty error means that the
 * failure was already logged or that a callback destroyed something.
 */
#include "Objects/Lifetime/ComponentAdder.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Core/Text/Strings.h"
#include "Objects/ComponentCursor.h"
#include "Objects/Lifetime/ComponentRequirements.h"
#include "Objects/ScriptComponents.h"

#include <algorithm>
#include <optional>

namespace
{
using Refusal = std::optional<std::string>;

bool IsAbstract(ClassID classID)
{
    return FindClassRecord(classID)->isAbstract;
}

Refusal CheckGameObjectAccepts(const GameObject& gameObject, ClassID classID)
{
    const char* className = ClassIDToString(classID).c_str();
    const auto because = [&](const char* reason) {
        return Format("Can't add component '%s' to %s because %s", className, gameObject.GetName(), reason);
    };

    if (!ClassDerivesFrom(classID, ClassID::Component))
        return DescribeNotAComponent(className);
    // A second component is refused only if the class does not allow several.
    if (gameObject.CountComponentsOfClass(classID) > 0 && !ComponentClassAllowsMultiple(classID))
        return because("such a component is already added to the game object!");
    if (gameObject.IsPersistent() && HasAnyFlag(gameObject.GetHideFlags(), HideFlags::NotEditable))
        return because("the game object is a generated prefab and can only be modified through an AssetPostprocessor.");
    if (gameObject.IsDestroying())
        return because("the game object is being destroyed.");
    return std::nullopt;
}

Refusal CheckScriptIsUsable(const Object* script)
{
    ScriptingHooks* hooks = GetScriptingHooks();
    if (!script || !hooks)
        return "Can't add script behaviour because the script couldn't be found.";

    const ScriptClassStatus status = hooks->GetScriptClassStatus(*script);
    if (status == ScriptClassStatus::Usable)
        return std::nullopt;

    const std::string name = script->GetName();
    const std::string cannotAdd = "Can't add script behaviour " + name;
    if (status == ScriptClassStatus::FileNameMismatch)
        return cannotAdd + ". The scripts file name does not match the name of the class defined in the script!";
    // Tested ahead of the remaining states, so an abstract class in an editor script is reported
    // as an editor script.
    if (hooks->IsEditorScript(*script))
        return cannotAdd +
               " because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.";

    // Usable and FileNameMismatch have returned above; a state without its own case gets the
    // message about deriving from MonoBehaviour.
    switch (status)
    {
    case ScriptClassStatus::Interface:
        return cannotAdd + ". The script can't be an interface!";
    case ScriptClassStatus::Abstract:
        return cannotAdd + ". The script class can't be abstract!";
    case ScriptClassStatus::NoClassInformation:
        return "Script " + name +
               " has not finished compilation yet. Please wait until compilation of the script has finished and try "
               "again.";
    case ScriptClassStatus::Generic:
        return cannotAdd + ". Generic MonoBehaviours are not supported!";
    default:
        return cannotAdd + ". The script needs to derive from MonoBehaviour!";
    }
}

std::string DescribeAbstractRequirement(ClassID required, const GameObject& gameObject)
{
    std::vector<ClassID> candidates;
    FindAllDerivedClasses(required, &candidates, true);

    std::string names;
    // Two candidates A and B give "'A' or 'B'".
    for (const ClassID candidate : candidates)
        names += (names.empty() ? "'" : " or '") + ClassIDToString(candidate) + "'";
    return Format("Adding component failed. Add required component of type %s to the game object '%s' first.",
                  names.c_str(), gameObject.GetName());
}

Component* Refuse(std::string& error, std::string reason)
{
    error = std::move(reason);
    return nullptr;
}
} // namespace

std::string DescribeNotAComponent(const std::string& className)
{
    return "Can't add component because '" + className + "' is not derived from Component.";
}

Component* ComponentAdder::Add(ClassID classID, Object* script, std::string& error)
{
    // Adding the requirements may run scripts that destroy this one, so the raw pointer is not
    // used after this line.
    const PPtr<Object> scriptReference(script);

    if (const Refusal refusal = CheckGameObjectAccepts(*m_GameObject, classID))
        return Refuse(error, *refusal);
    // AddRequired has logged the reason, so the error is left as it was and nothing is reported
    // twice.
    if (!AddEngineRequirements(classID))
        return nullptr;

    if (classID == ClassID::MonoBehaviour)
    {
        if (const Refusal refusal = CheckScriptIsUsable(scriptReference.Get()))
            return Refuse(error, *refusal);
        // Unlike a missing engine requirement, a script requirement that cannot be added does not
        // stop the script itself from being added.
        AddScriptRequirements(*scriptReference);
    }
    // The callbacks of the required components may have destroyed the game object.
    if (!m_GameObject.GetIfLoaded())
        return nullptr;

    // AddRequired turns abstract classes away before it calls Add, so this is met only by a class
    // asked for from outside.
    if (IsAbstract(classID))
    {
        const char* name = ClassIDToString(classID).c_str();
        return Refuse(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type "
                                    "that is derived from '%s' instead.",
                                    name, name));
    }
    return ProduceAndAddComponent(classID, scriptReference, error);
}

bool ComponentAdder::AddEngineRequirements(ClassID classID)
{
    // Stops at the first requirement that fails; those added before it stay. Going on after a
    // success may use the game object unchecked, because AddRequired succeeds only while it
    // exists.
    return std::ranges::all_of(GetRequiredComponentClasses(classID), [this](ClassID required) {
        return m_GameObject->CountComponentsOfClass(required) > 0 || AddRequired(required, nullptr);
    });
}

void ComponentAdder::AddScriptRequirements(const Object& script)
{
    // Listed before its requirements are looked at, which ends cycles. If A requires B and B
    // requires A, adding A lists A and starts on B; B finds A waiting and does not add it again. B
    // is attached first, then A.
    m_WaitingScripts.push_back(GetClassOfScript(&script));
    for (ScriptingClass* type : GetTypesRequiredByScript(&script))
    {
        // The game object is tested first because the search through its components needs it, and
        // the previous requirement may have destroyed it.
        if (m_GameObject.GetIfLoaded() && !HoldsOrIsAdding(*type))
            AddRequiredType(*type);
    }
    // Nested calls have removed their own entries by now, so the last one is the entry pushed
    // above.
    m_WaitingScripts.pop_back();
}

bool ComponentAdder::HoldsOrIsAdding(ScriptingClass& type) const
{
    for (ComponentCursor cursor(*m_GameObject); const Component* component = cursor.Next();)
    {
        if (ComponentIsOfScriptingClass(*component, type))
            return true;
    }
    // A waiting class derived from the required type will meet the requirement once attached; a
    // waiting base class of it would not.
    return std::ranges::any_of(m_WaitingScripts,
                               [&](ScriptingClass* waiting) { return ScriptingClassDerivesFrom(waiting, type); });
}

void ComponentAdder::AddRequiredType(ScriptingClass& type)
{
    ScriptingHooks& hooks = *GetScriptingHooks();
    // The name alone does not decide: a script class may share its name with an engine class, so
    // the namespace must match too, regardless of case. Otherwise the type is looked up as a
    // script, and if there is none, nothing is added.
    const ClassID engineClass = StringToClassID(hooks.GetScriptingClassName(type));
    const bool inEngineNamespace = StrICmp(hooks.GetScriptingClassNamespace(type), kEngineNamespace) == 0;
    if (inEngineNamespace && ClassDerivesFrom(engineClass, ClassID::Component))
        AddRequired(engineClass, nullptr);
    else if (Object* script = hooks.FindScriptForClass(type))
        AddRequired(ClassID::MonoBehaviour, script);
}

// Logs its own failure. After a success the game object still exists.
bool ComponentAdder::AddRequired(ClassID classID, Object* script)
{
    std::string error;
    // Tested here, ahead of Add, to give a message that names the derived classes to choose from.
    if (IsAbstract(classID))
        error = DescribeAbstractRequirement(classID, *m_GameObject);
    else if (Add(classID, script, error))
        return true;

    // Empty when a requirement further down has logged its own failure, or when a callback
    // destroyed the game object or the new component.
    if (!error.empty())
        LogError(error);
    return false;
}

Component* ComponentAdder::ProduceAndAddComponent(ClassID classID, PPtr<Object> script, std::string& error)
{
    // The reference stays unresolved if nothing was created or if the object is not a component.
    const PPtr<Component> added(ObjectCast<Component>(CreateObjectFromClassID(classID)));
    if (!added.GetIfLoaded())
    {
        return Refuse(error, "Can't add component because the component '" + ClassIDToString(classID) +
                                 "' can't be produced.");
    }
    // Attaching may run callbacks, which should find the default values already in place.
    added->ResetDefaults();
    m_GameObject->AttachComponent(*added);

    // From here on, each step may have destroyed the component.
    if (Component* component = added.GetIfLoaded(); component && classID == ClassID::MonoBehaviour)
        GetScriptingHooks()->SetBehaviourScript(*component, script.Get());
    // Repeated because the first reset ran before the component had a game object or, for a
    // MonoBehaviour, its script.
    if (Component* component = added.GetIfLoaded())
        component->ResetDefaults();
    if (Component* component = added.GetIfLoaded())
        component->ResetFromContext();
    // Comes after both resets, so that the component wakes with its final starting values.
    if (Component* component = added.GetIfLoaded())
        component->OnLoaded(LoadMode::CreatedFromCode);
    // Looked up once more, since waking may have destroyed the component; the answer is then null
    // and the error unchanged.
    return added.GetIfLoaded();
}
