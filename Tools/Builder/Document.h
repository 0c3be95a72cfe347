// The objects that one source file describes: the settings, a scene, a prefab or an asset. They are made first and
// filled later, so that documents may refer to each other in any order. They are never woken, and die with it.
#pragma once

#include "Objects/ClassID.h"
#include "Tools/Builder/SourceNode.h"

#include <vector>

class GameObject;
class Object;

class Document
{
public:
    // Fields that wait to be set. Paths in them start at `scope`, the root of a prefab, or else at the scene's roots.
    struct PendingFields
    {
        Object* object;
        SourceNode fields;
        GameObject* scope;
    };

    explicit Document(std::string name) : m_Name(std::move(name)) {}
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    // The path inside the content folder, without its endings.
    const std::string& GetName() const { return m_Name; }

    // In the order they were made. A reference to the document means the first.
    const std::vector<Object*>& GetObjects() const { return m_Objects; }

    Object& Create(ClassID classID);
    // Fails unless `className` names a class that can be made and derives from `base`.
    Object& Create(const SourceNode& className, ClassID base);
    Object* FindObjectOfClass(ClassID classID) const;

    void AddPendingFields(PendingFields fields) { m_PendingFields.push_back(std::move(fields)); }
    std::vector<PendingFields> TakePendingFields() { return std::move(m_PendingFields); }

    void AddDependency(Document& document);
    // Everything that it refers to, directly or not, in the order first met.
    std::vector<Document*> CollectDependencies() const;

private:
    std::string m_Name;
    std::vector<Object*> m_Objects;
    std::vector<PendingFields> m_PendingFields;
    std::vector<Document*> m_Dependencies;
};
