/*
 * Holds callbacks in a vector indexed by class ID and class records in an ordered map.
 * RunClassRegistrations runs the registration callbacks and then turns the base pointers of the
 * records into a bit matrix, which ClassDerivesFrom reads without walking a chain.
 * RunClassCleanups drops the callbacks, while the records, names and matrix stay until
 * ForgetClasses runs.
 */
#include "Objects/ClassRegistry.h"

#include "Core/Log/Log.h"
#include "Core/Process/RuntimeInitializers.h"
#include "Core/Text/Format.h"

#include <bitset>
#include <map>

namespace
{
struct ClassCallbacks : ClassLifecycle
{
    ClassCallback registerClass = nullptr;

    bool IsTaken() const
    {
        return registerClass != nullptr || initialize != nullptr || postInitialize != nullptr || cleanUp != nullptr;
    }
};

std::vector<ClassCallbacks> s_Callbacks;
// Map nodes do not move, so base pointers and name views into a record stay good as more classes
// are added.
std::map<ClassID, ClassRegistration> s_Records;

// The keys are the records' own names.
std::map<std::string_view, ClassID> s_ClassIDsByName;

// A row for each class, with a bit for itself and each ancestor. An unregistered class has an empty row.
std::bitset<kClassIDCount * kClassIDCount> s_DerivationMatrix;

std::size_t ToIndex(ClassID classID)
{
    return static_cast<std::size_t>(classID);
}

// Row by row: Transform (4) against Component (2) is bit 4 * 221 + 2 = 886. Both IDs must be in
// range.
std::size_t ToMatrixIndex(ClassID derived, ClassID base)
{
    return ToIndex(derived) * kClassIDCount + ToIndex(base);
}

bool CheckRange(ClassID classID)
{
    if (IsClassIDInRange(classID))
        return true;

    LogFatal(Format("ClassID: %d is out of range", static_cast<int>(classID)));
    return false;
}

void RunCallbacks(ClassCallback ClassCallbacks::*kind)
{
    // By index, because a callback may grow the table.
    for (std::size_t index = 0; index < s_Callbacks.size(); ++index)
    {
        // Null both for a step that the class lacks and for an ID that nobody took.
        if (const ClassCallback callback = s_Callbacks[index].*kind)
            callback();
    }
}

void RecordAncestry()
{
    for (const auto& [classID, record] : s_Records)
    {
        // Starting at the record itself makes a class derive from itself. Component sets bits 2,
        // 18 and 0 in row 2.
        for (const ClassRegistration* ancestor = &record; ancestor != nullptr; ancestor = ancestor->base)
            s_DerivationMatrix[ToMatrixIndex(classID, ancestor->classID)] = true;
    }
}

void ForgetClasses()
{
    // Goes first, because the keys point into names that the records own.
    s_ClassIDsByName.clear();
    s_Records.clear();
    s_DerivationMatrix.reset();
}

const RuntimeInitializer s_Initializer(nullptr, ForgetClasses);
} // namespace

void RegisterClassCallbacks(ClassID classID, ClassCallback registerClass, const ClassLifecycle& lifecycle)
{
    if (!CheckRange(classID))
        return;

    const std::size_t index = ToIndex(classID);
    if (index >= s_Callbacks.size())
        s_Callbacks.resize(index + 1);

    if (s_Callbacks[index].IsTaken())
        LogFatal(Format("ClassID: %d is already registered. ClassID's have to be unique", static_cast<int>(classID)));

    s_Callbacks[index] = {lifecycle, registerClass};
}

void RunClassRegistrations()
{
    RunCallbacks(&ClassCallbacks::registerClass);
    RecordAncestry();
}

void RunClassInitialisers()
{
    RunCallbacks(&ClassCallbacks::initialize);
}

void RunClassPostInitialisers()
{
    RunCallbacks(&ClassCallbacks::postInitialize);
}

void RunClassCleanups()
{
    RunCallbacks(&ClassCallbacks::cleanUp);
    // Assigning a new vector also gives back the memory, which clear() would keep.
    s_Callbacks = std::vector<ClassCallbacks>();
}

void RegisterClass(ClassID classID, ClassID baseClassID, std::string_view name, int size, ObjectFactory factory,
                   bool isAbstract)
{
    if (!CheckRange(classID) || s_Records.contains(classID))
        return;

    // Looked up before the new entry exists, so a class given as its own base gets null instead of
    // a link to itself, on which RecordAncestry would never end.
    const ClassRegistration* base = FindClassRecord(baseClassID);
    ClassRegistration& record = s_Records[classID];
    record = {base, factory, classID, std::string(name), size, isAbstract};
    // The key has to view the record's copy, as the caller's text may not live as long.
    s_ClassIDsByName[record.name] = classID;
}

const ClassRegistration* FindClassRecord(ClassID classID)
{
    const auto found = s_Records.find(classID);
    return found != s_Records.end() ? &found->second : nullptr;
}

const std::string& ClassIDToString(ClassID classID)
{
    static const std::string s_NoName;
    const ClassRegistration* record = FindClassRecord(classID);
    return record != nullptr ? record->name : s_NoName;
}

ClassID StringToClassID(std::string_view name)
{
    const auto found = s_ClassIDsByName.find(name);
    return found != s_ClassIDsByName.end() ? found->second : ClassID::Undefined;
}

ClassID GetBaseClassID(ClassID classID)
{
    const ClassRegistration* record = FindClassRecord(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : ClassID::Object;
}

bool ClassDerivesFrom(ClassID derived, ClassID base)
{
    // The range checks come first, since an ID such as -1 would index outside the matrix. Until
    // RecordAncestry has run, the answer is false even for a class and itself.
    return IsClassIDInRange(derived) && IsClassIDInRange(base) && s_DerivationMatrix[ToMatrixIndex(derived, base)];
}

void FindAllDerivedClasses(ClassID baseClassID, std::vector<ClassID>* out, bool onlyNonAbstract)
{
    for (const auto& [classID, record] : s_Records)
    {
        if (ClassDerivesFrom(classID, baseClassID) && !(onlyNonAbstract && record.isAbstract))
            out->push_back(classID);
    }
}
