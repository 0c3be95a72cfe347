// Makes the game objects of one scene or prefab from their descriptions, and finds them again by path. A description
// that names a prefab gets that prefab's objects first and then changes them.
#pragma once

#include "Tools/Builder/Document.h"

class Component;

#include <functional>
#include <map>

class HierarchyBuilder
{
public:
    // Answers the description of the prefab that a node names.
    using PrefabFinder = std::function<SourceNode(const SourceNode& name)>;
    // Answers the script asset of a component that names no engine class, or fails.
    using ScriptFinder = std::function<Object&(const SourceNode& className)>;

    HierarchyBuilder(Document& document, PrefabFinder findPrefab, ScriptFinder findScript)
        : m_Document(document), m_FindPrefab(std::move(findPrefab)), m_FindScript(std::move(findScript))
    {
    }

    void AddSceneRoot(const SourceNode& description);
    void AddPrefabRoot(const SourceNode& description, std::string_view defaultName);

    // Stores the parents and children in the transforms, once all roots are there.
    void LinkTransforms() const;

    // `path` is "/" for the scope itself, or names that lead down from it: "/Lane/Note". A null scope is the scene.
    GameObject* Find(GameObject* scope, std::string_view path) const;

private:
    GameObject& AddGameObject(GameObject* parent);
    void Apply(GameObject& gameObject, const SourceNode& description, GameObject* scope);
    void ApplyPrefab(GameObject& gameObject, const SourceNode& name);
    void ApplyComponents(GameObject& gameObject, const SourceNode& components, GameObject* scope);
    Component& AddComponent(GameObject& gameObject, const SourceNode& className);
    void ApplyChildren(GameObject& gameObject, const SourceNode& children, GameObject* scope);
    const std::vector<GameObject*>& GetChildren(GameObject* parent) const;

    Document& m_Document;
    PrefabFinder m_FindPrefab;
    ScriptFinder m_FindScript;
    // Every game object has an entry; the roots are the children of null.
    std::map<GameObject*, std::vector<GameObject*>> m_Children = {{nullptr, {}}};
    std::vector<std::string> m_OpenPrefabs;
};
