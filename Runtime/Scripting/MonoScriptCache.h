// What a script's class is and which of its methods the engine calls, found once when the script's class is known and
// shared by the script asset and every behaviour that runs it. A method whose signature does not fit the call the
// engine makes is reported here and left out, so it is never called. Built on the main thread, or on the loading
// thread for a script asset it reads, which no other thread sees until the main thread takes it over; read on the
// main thread. The count changes on any thread.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct ScriptingMethod;
class Object;

// The methods the engine calls by name, by their place in the cache's table. Those of messages follow them.
enum class ScriptMethod : int
{
    Update = 0,
    LateUpdate = 1,
    FixedUpdate = 2,
    Awake = 3,
    StartUnlessCoroutine = 4,
    MainUnlessCoroutine = 5,
    OnRenderObject = 6,
    OnEnable = 7,
    OnDisable = 8,
    OnDisableInternal = 9,
    Start = 10,
    Main = 11,
    OnRenderImage = 12,
    OnDrawGizmos = 13,
    OnGUI = 14,
    OnValidate = 15,
    OnSerializeNetworkView = 16,
    OnNetworkInstantiate = 17,
    OnDestroy = 18,
    OnAudioFilterRead = 19,
};
inline constexpr int kFixedScriptMethodCount = 20;

// What kind of script a class makes; the negative kinds cannot run.
enum class ScriptType : int
{
    Unset = -1,
    NotABehaviour = -2,
    NoClass = -3,
    // Interfaces among them.
    Abstract = -4,
    Generic = -6,
    Missing = -7,
    Behaviour = 0,
    ScriptableObject = 1,
};

class MonoScriptCache
{
public:
    using Methods = std::vector<ScriptingMethod*>;

    // `script` is the asset that is reported as the context of signature errors; it may be null.
    static MonoScriptCache* Build(MonoClass* klass, const Object* script);

    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    // Frees the cache with the last reference.
    void Release();

    MonoClass* GetClass() const { return m_Class; }
    ScriptType GetScriptType() const { return m_ScriptType; }
    // Empty without a class.
    const char* GetClassName() const { return m_ClassName != nullptr ? m_ClassName : ""; }

    ScriptingMethod* GetMethod(ScriptMethod slot) const { return m_Methods[static_cast<int>(slot)]; }
    // Null for a message the script does not receive or receives with the wrong signature.
    ScriptingMethod* GetMessageMethod(int messageID) const;
    const Methods& GetMethods() const { return m_Methods; }
    // Any method of the class or its bases by name; a derived class's hides a base's.
    ScriptingMethod* FindMethod(std::string_view name) const;

private:
    MonoScriptCache() = default;
    ~MonoScriptCache() = default;

    void ClassifyClass();
    void MapMethods();
    void FillFixedMethods(int contextID);
    void FillMessageMethods(int contextID);

    std::atomic<int> m_ReferenceCount = 1;
    MonoClass* m_Class = nullptr;
    Methods m_Methods;
    std::map<std::string, ScriptingMethod*, std::less<>> m_MethodsByName;
    ScriptType m_ScriptType = ScriptType::Unset;
    const char* m_ClassName = nullptr;
};

// Holds one reference.
class ScriptCacheRef
{
public:
    ScriptCacheRef() = default;
    // Takes over the reference that `cache` comes with.
    explicit ScriptCacheRef(MonoScriptCache* cache) : m_Cache(cache) {}
    ScriptCacheRef(const ScriptCacheRef& other) : m_Cache(other.m_Cache)
    {
        if (m_Cache != nullptr)
            m_Cache->Retain();
    }
    ScriptCacheRef& operator=(ScriptCacheRef other)
    {
        std::swap(m_Cache, other.m_Cache);
        return *this;
    }
    ~ScriptCacheRef()
    {
        if (m_Cache != nullptr)
            m_Cache->Release();
    }

    MonoScriptCache* Get() const { return m_Cache; }
    MonoScriptCache* operator->() const { return m_Cache; }
    explicit operator bool() const { return m_Cache != nullptr; }

private:
    MonoScriptCache* m_Cache = nullptr;
};

// Whether the method takes exactly the classes given, each accepted by its parameter. Logs why not.
bool CheckMethodSignature(ScriptingMethod& method, const std::vector<MonoClass*>& expected, int contextID);
