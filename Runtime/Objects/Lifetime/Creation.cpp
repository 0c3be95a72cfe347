/*
 * Resolves names to engine or script classes and passes each addition to a ComponentAdder. The
 * functions that take several names or make a game object all end up in AddComponentByName, which
 * in turn calls AddComponent.
 */
#include "Objects/Lifetime/Creation.h"

#include "Core/Log/Log.h"
#include "Objects/Lifetime/ComponentAdder.h"
#include "Objects/ScriptComponents.h"
#include "Objects/Transform.h"

Component* AddComponent(GameObject& gameObject, ClassID classID, Object* script, std::string* error)
{
    std::string unwantedError;
    return ComponentAdder(gameObject).Add(classID, script, error ? *error : unwantedError);
}

Component* AddComponentByName(GameObject& gameObject, std::string_view name, std::string* error)
{
    if (name.starts_with(kEngineNamespacePrefix))
        name.remove_prefix(kEngineNamespacePrefix.size());

    const ClassID classID = StringToClassID(name);
    // An engine component wins over a script of the same name. An engine class that is no
    // component still gets the script lookup below before it is refused.
    if (ClassDerivesFrom(classID, ClassID::Component))
        return AddComponent(gameObject, classID, nullptr, error);

    ScriptingHooks* hooks = GetScriptingHooks();
    if (Object* script = hooks ? hooks->FindScriptByClassName(name) : nullptr)
        return AddComponent(gameObject, ClassID::MonoBehaviour, script, error);

    if (error)
    {
        const std::string className(name);
        *error = classID == ClassID::Undefined ? "Can't add component because class '" + className + "' doesn't exist!"
                                               : DescribeNotAComponent(className);
    }
    return nullptr;
}

void AddComponentsByName(GameObject& gameObject, std::initializer_list<std::string_view> names)
{
    const PPtr<GameObject> target(&gameObject);
    for (const std::string_view name : names)
    {
        // A fresh string for each name, since success leaves it untouched and an old refusal would
        // be logged again.
        std::string error;
        AddComponentByName(gameObject, name, &error);
        if (!error.empty())
            LogError(error);
        // Scripts run by the addition may have destroyed the game object, and the reference must
        // not be used for the next name then.
        if (!target.GetIfLoaded())
            return;
    }
}

GameObject& CreateGameObjectWithComponents(std::string_view name,
                                           std::initializer_list<std::string_view> componentNames)
{
    GameObject& gameObject = *CreateObject<GameObject>();
    gameObject.ResetDefaults();
    gameObject.SetName(name);
    gameObject.OnLoaded(LoadMode::CreatedFromCode);
    // Activation comes before the components, so they are added to a game object that is already
    // active.
    gameObject.Activate();
    AddComponentsByName(gameObject, componentNames);
    return gameObject;
}

GameObject& CreateGameObjectWithTransform(const char* name)
{
    return CreateGameObjectWithComponents(name ? name : "New Game Object", {Transform::kClassName});
}
