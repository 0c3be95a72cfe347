// The table of engine classes: their names, sizes, factories and ancestry, and the callbacks with
// which they start up and shut down. It is written on the main thread during start-up and may be read
// from any thread afterwards. Every function accepts any class ID; one that is not registered has no
// record, no name and no ancestors. Classes enter it through RegisterObjectClass (Objects/ObjectClass.h).
#pragma once

#include "Core/Memory/MemoryLabel.h"
#include "Objects/ClassID.h"

#include <string>
#include <string_view>
#include <vector>

class Object;

enum class ObjectCreationMode
{
    Default = 0,
    // An object made with a given instance ID stays out of the registry until its creator inserts it.
    FromLoadingThread = 1,
};

using ObjectFactory = Object* (*)(MemoryLabel label, ObjectCreationMode mode);

struct ClassRegistration
{
    const ClassRegistration* base;
    ObjectFactory factory;
    ClassID classID;
    std::string name;
    int size;
    bool isAbstract;
};

using ClassCallback = void (*)();

// The optional steps of a class at engine start-up, graphics start-up and shutdown.
struct ClassLifecycle
{
    ClassCallback initialize = nullptr;
    ClassCallback postInitialize = nullptr;
    ClassCallback cleanUp = nullptr;
};

// A second registration of an ID is reported and replaces the first.
void RegisterClassCallbacks(ClassID classID, ClassCallback registerClass, const ClassLifecycle& lifecycle = {});

// Each runs one kind of callback in ascending class ID. Ancestry is known once the registrations have
// run; the clean-ups also forget all callbacks.
void RunClassRegistrations();
void RunClassInitialisers();
void RunClassPostInitialisers();
void RunClassCleanups();

// Does nothing for a class that is registered already. The base class must be registered first.
void RegisterClass(ClassID classID, ClassID baseClassID, std::string_view name, int size, ObjectFactory factory,
                   bool isAbstract);

const ClassRegistration* FindClassRecord(ClassID classID);
const std::string& ClassIDToString(ClassID classID);

// ClassID::Undefined when no class has the name.
ClassID StringToClassID(std::string_view name);

// ClassID::Object for a class without a base.
ClassID GetBaseClassID(ClassID classID);

// Whether `base` is the class itself or one of its ancestors. Reads one bit.
bool ClassDerivesFrom(ClassID derived, ClassID base);

// Appends the class and its descendants in ascending class ID.
void FindAllDerivedClasses(ClassID baseClassID, std::vector<ClassID>* out, bool onlyNonAbstract);
