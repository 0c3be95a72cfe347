// One request to add a component, with every addition that its requirements lead to. Each addition runs scripts, so
// the game object is held by instance ID and the request ends quietly when it is gone. Lives on the stack of
// AddComponent.
#pragma once

#include "Objects/GameObject.h"

#include <string>
#include <vector>

class ComponentAdder
{
public:
    explicit ComponentAdder(GameObject& gameObject) : m_GameObject(&gameObject) {}

    // `error` is written only on a refusal.
    Component* Add(ClassID classID, Object* script, std::string& error);

private:
    bool AddEngineRequirements(ClassID classID);
    void AddScriptRequirements(const Object& script);
    bool HoldsOrIsAdding(ScriptingClass& type) const;
    void AddRequiredType(ScriptingClass& type);
    bool AddRequired(ClassID classID, Object* script);
    Component* ProduceAndAddComponent(ClassID classID, PPtr<Object> script, std::string& error);

    PPtr<GameObject> m_GameObject;
    // The scripts that wait for their requirements. They count as present, which cuts a cycle of requirements.
    std::vector<ScriptingClass*> m_WaitingScripts;
};

// The reason for refusing a class that is no component.
std::string DescribeNotAComponent(const std::string& className);
