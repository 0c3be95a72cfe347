#include "Tools/Builder/HierarchyBuilder.h"

#include "Objects/GameObject.h"
#include "Objects/ScriptComponents.h"
#include "Objects/Transform.h"
#include "Tools/Builder/FieldFiller.h"

#include <algorithm>

namespace
{
// Removes and answers the first of the candidates that matches.
template <class T>
T* TakeFirst(std::vector<T*>& candidates, const auto& matches)
{
    const auto found = std::ranges::find_if(candidates, matches);
    if (found == candidates.end())
        return nullptr;
    T* taken = *found;
    candidates.erase(found);
    return taken;
}

// A script behaviour goes by the name of its script's class.
std::string GetComponentTypeName(const Component& component)
{
    const Object* script = GetScriptOf(component);
    return script != nullptr ? GetScriptingHooks()->GetScriptFullClassName(*script) : component.GetClassName();
}
} // namespace

void HierarchyBuilder::AddSceneRoot(const SourceNode& description)
{
    Apply(AddGameObject(nullptr), description, nullptr);
}

void HierarchyBuilder::AddPrefabRoot(const SourceNode& description, std::string_view defaultName)
{
    GameObject& root = AddGameObject(nullptr);
    root.SetName(defaultName);
    Apply(root, description, &root);
}

GameObject& HierarchyBuilder::AddGameObject(GameObject* parent)
{
    auto& gameObject = static_cast<GameObject&>(m_Document.Create(ClassID::GameObject));
    FillGeneratedFields(gameObject, YAML::Load("m_IsActive: true"));
    gameObject.LinkComponent(static_cast<Component&>(m_Document.Create(ClassID::Transform)));
    m_Children[parent].push_back(&gameObject);
    m_Children.try_emplace(&gameObject);
    return gameObject;
}

void HierarchyBuilder::Apply(GameObject& gameObject, const SourceNode& description, GameObject* scope)
{
    if (description["prefab"].IsPresent())
        ApplyPrefab(gameObject, description["prefab"]);

    // A game object's own fields are set at once, because paths are made of names.
    const auto refuse = [](const SourceNode& reference, std::string_view) -> InstanceID {
        reference.Fail("components are listed under \"components\"");
    };
    FillFields(gameObject, description.Without({"prefab", "components", "children"}), refuse);
    ApplyComponents(gameObject, description["components"], scope);
    ApplyChildren(gameObject, description["children"], scope);
}

void HierarchyBuilder::ApplyPrefab(GameObject& gameObject, const SourceNode& name)
{
    if (std::ranges::find(m_OpenPrefabs, name.GetText()) != m_OpenPrefabs.end())
        name.Fail("the prefab \"" + name.GetText() + "\" contains itself");
    m_OpenPrefabs.push_back(name.GetText());
    gameObject.SetName(std::filesystem::path(name.GetText()).filename().native());
    Apply(gameObject, m_FindPrefab(name), &gameObject);
    m_OpenPrefabs.pop_back();
}

void HierarchyBuilder::ApplyComponents(GameObject& gameObject, const SourceNode& components, GameObject* scope)
{
    std::vector<Component*> inherited;
    for (std::size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        inherited.push_back(gameObject.GetComponentPtrAtIndex(i));

    for (const SourceNode& item : components.GetItems())
    {
        const SourceNode::Entry entry = item.GetOnlyEntry();
        const std::string className = entry.key.GetText();
        Component* component =
            TakeFirst(inherited, [&](Component* old) { return GetComponentTypeName(*old) == className; });
        if (component == nullptr)
            component = &AddComponent(gameObject, entry.key);
        m_Document.AddPendingFields({component, entry.value, scope});
    }
}

Component& HierarchyBuilder::AddComponent(GameObject& gameObject, const SourceNode& className)
{
    Component* component = nullptr;
    if (StringToClassID(className.GetText()) != ClassID::Undefined)
    {
        component = &static_cast<Component&>(m_Document.Create(className, ClassID::Component));
        if (component->IsDerivedFrom(ClassID::Transform))
            className.Fail("a game object has one Transform");
        gameObject.LinkComponent(*component);
        return *component;
    }
    // The script comes first: it decides which fields the behaviour has.
    Object& script = m_FindScript(className);
    component = &static_cast<Component&>(m_Document.Create(ClassID::MonoBehaviour));
    GetScriptingHooks()->SetBehaviourScript(*component, &script);
    gameObject.LinkComponent(*component);
    return *component;
}

void HierarchyBuilder::ApplyChildren(GameObject& gameObject, const SourceNode& children, GameObject* scope)
{
    std::vector<GameObject*> inherited = GetChildren(&gameObject);
    for (const SourceNode& description : children.GetItems())
    {
        const SourceNode name = description["m_Name"];
        const auto isNamed = [&](GameObject* old) { return name.IsPresent() && name.GetText() == old->GetName(); };
        GameObject* child = TakeFirst(inherited, isNamed);
        Apply(child != nullptr ? *child : AddGameObject(&gameObject), description, scope);
    }
}

void HierarchyBuilder::LinkTransforms() const
{
    for (const auto& [parent, children] : m_Children)
    {
        if (parent == nullptr || children.empty())
            continue;
        YAML::Node parentFields;
        YAML::Node childFields;
        childFields["m_Father"] = parent->GetTransform()->GetInstanceID();
        for (GameObject* child : children)
        {
            parentFields["m_Children"].push_back(child->GetTransform()->GetInstanceID());
            FillGeneratedFields(*child->GetTransform(), childFields);
        }
        FillGeneratedFields(*parent->GetTransform(), parentFields);
    }
}

const std::vector<GameObject*>& HierarchyBuilder::GetChildren(GameObject* parent) const
{
    return m_Children.at(parent);
}

GameObject* HierarchyBuilder::Find(GameObject* scope, std::string_view path) const
{
    GameObject* current = scope;
    for (const std::filesystem::path& name : std::filesystem::path(path).relative_path())
    {
        const std::vector<GameObject*>& children = GetChildren(current);
        const auto child = std::ranges::find(children, name.native(), &GameObject::GetName);
        if (child == children.end())
            return nullptr;
        current = *child;
    }
    return current;
}
