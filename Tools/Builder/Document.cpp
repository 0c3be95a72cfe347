#include "Tools/Builder/Document.h"

#include "Objects/Object.h"

#include <algorithm>
#include <set>

Document::~Document()
{
    for (Object* object : m_Objects)
        DestroySingleObject(object);
}

Object& Document::Create(ClassID classID)
{
    Object* object = CreateObjectFromClassID(classID);
    if (object == nullptr)
        throw BuildError(m_Name + ": could not make a " + ClassIDToString(classID));
    object->ResetDefaults();
    return *m_Objects.emplace_back(object);
}

Object& Document::Create(const SourceNode& className, ClassID base)
{
    const ClassRegistration* record = FindClassRecord(StringToClassID(className.GetText()));
    if (record == nullptr || record->isAbstract || !ClassDerivesFrom(record->classID, base))
        className.Fail('"' + className.GetText() + "\" is not a kind of " + ClassIDToString(base));
    return Create(record->classID);
}

Object* Document::FindObjectOfClass(ClassID classID) const
{
    const auto found = std::ranges::find(m_Objects, classID, &Object::GetClassID);
    return found != m_Objects.end() ? *found : nullptr;
}

void Document::AddDependency(Document& document)
{
    if (std::ranges::find(m_Dependencies, &document) == m_Dependencies.end())
        m_Dependencies.push_back(&document);
}

std::vector<Document*> Document::CollectDependencies() const
{
    std::vector<Document*> found;
    std::set<const Document*> seen = {this};
    const auto visit = [&](const Document& document) {
        for (Document* dependency : document.m_Dependencies)
        {
            if (seen.insert(dependency).second)
                found.push_back(dependency);
        }
    };
    visit(*this);
    for (std::size_t next = 0; next < found.size(); ++next)
        visit(*found[next]);
    return found;
}
