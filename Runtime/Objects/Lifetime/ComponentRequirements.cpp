/*
 * Turns the two name tables below into lookups by class ID. The initializer creates an empty
 * table, and whichever query comes first fills it, once. Queries must therefore come after the
 * classes are registered, because a name that is unknown at that moment stays without effect until
 * the table is made anew.
 */
#include "Objects/Lifetime/ComponentRequirements.h"

#include "Core/Containers/dynamic_array.h"
#include "Core/Process/RuntimeInitializers.h"
#include "Objects/ClassRegistry.h"

#include <algorithm>
#include <map>
#include <optional>

namespace
{
struct Requirement
{
    const char* dependent;
    const char* required;
};

// By name, so that a row takes effect exactly when its classes are registered.
constexpr Requirement kRequirements[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"Rigidbody", "Transform"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"TextMesh", "MeshRenderer"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Halo", "Transform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

// Unlike the requirements, these names are not spread over derived classes, so each joint class
// has its own entry.
constexpr const char* kMultipleAllowed[] = {"HingeJoint",  "FixedJoint", "CharacterJoint", "ConfigurableJoint",
                                            "AudioSource", "Skybox",     "MonoBehaviour",  "NetworkView"};

// Sorted, without duplicates.
class ClassSet
{
public:
    void Insert(ClassID classID)
    {
        // A name without a registered class arrives as Undefined and is dropped. Duplicates arise
        // when a class is reached through its own row and through that of a base class, both
        // asking for the same component.
        if (classID == ClassID::Undefined || Contains(classID))
            return;
        m_Classes.push_back(classID);
        // Contains is a binary search and the next Insert relies on it, so the order is restored
        // at once: inserting 20, 4 and 20 leaves 4, 20.
        std::ranges::sort(m_Classes);
    }
    bool Contains(ClassID classID) const { return std::ranges::binary_search(m_Classes, classID); }
    std::span<const ClassID> GetClasses() const { return {m_Classes.data(), m_Classes.size()}; }

private:
    dynamic_array<ClassID> m_Classes = dynamic_array<ClassID>(MemoryLabel::Resource);
};

struct RequirementTable
{
    std::map<ClassID, ClassSet> requiredByClass;
    ClassSet multipleAllowed;
    bool isBuilt = false;
};

std::optional<RequirementTable> s_Table;
// The reset also discards isBuilt, so a table created later is filled again from the classes
// registered by then.
const RuntimeInitializer s_Initializer([] { s_Table.emplace(); }, [] { s_Table.reset(); });

void AddComponentRequirement(const char* dependentName, const char* requiredName)
{
    std::vector<ClassID> dependents;
    FindAllDerivedClasses(StringToClassID(dependentName), &dependents, false);
    // Rows for the same dependent add up: the two for TextMesh give it both Transform and
    // MeshRenderer.
    for (const ClassID dependent : dependents)
        s_Table->requiredByClass[dependent].Insert(StringToClassID(requiredName));
}

void BuildComponentRequirementTable()
{
    if (s_Table->isBuilt)
        return;
    s_Table->isBuilt = true;

    for (const Requirement& row : kRequirements)
        AddComponentRequirement(row.dependent, row.required);
    for (const char* name : kMultipleAllowed)
        s_Table->multipleAllowed.Insert(StringToClassID(name));
}
} // namespace

std::span<const ClassID> GetRequiredComponentClasses(ClassID classID)
{
    BuildComponentRequirementTable();
    // A class without requirements gets an empty set here. Map entries do not move when others are
    // added, so a span handed out earlier stays valid while its reader asks about further classes.
    return s_Table->requiredByClass[classID].GetClasses();
}

bool ComponentClassAllowsMultiple(ClassID classID)
{
    BuildComponentRequirementTable();
    return s_Table->multipleAllowed.Contains(classID);
}
