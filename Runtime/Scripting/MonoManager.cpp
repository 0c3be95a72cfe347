#include "Scripting/MonoManager.h"

#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Time/MonotonicClock.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingRuntime.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/mono-gc.h>

namespace
{
constexpr std::size_t kEngineAssembly = 0;
// Never loaded; its name only keeps the place.
constexpr std::size_t kUnusedAssembly = 1;
constexpr std::string_view kEngineNamespace = "VeltoEngine";

std::string ToString(std::string_view text)
{
    return std::string(text);
}
} // namespace

MonoManager::MonoManager(MemoryLabel label) : ScriptingManager(label, *this) {}

MonoManager::~MonoManager()
{
    ForgetLoadedAssemblies();
}

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

INSTANTIATE_OBJECT_TRANSFER(MonoManager);

void MonoManager::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    if (!IsMonoRuntimeRunning())
        return;
    // The loading code, and the managed code it runs, reach the manager through its slot.
    SetManagerInContext(ManagerSlot::MonoManager, this);
    const std::vector<bool> requested = SelectAssemblies();
    m_MissingAssemblies.clear();
    for (std::size_t index = 0; index < requested.size(); ++index)
        if (!requested[index] && index != kUnusedAssembly)
            m_MissingAssemblies.push_back(GetAssemblyPath(index));
    ReloadAssembly(requested);
}

std::vector<bool> MonoManager::SelectAssemblies() const
{
    std::vector<bool> requested(m_AssemblyNames.size(), false);
    for (std::size_t index = 0; index < requested.size(); ++index)
    {
        if (index == kEngineAssembly)
            requested[index] = true;
        else if (index != kUnusedAssembly)
            requested[index] = IsFileCreated(GetAssemblyPath(index));
    }
    return requested;
}

std::string MonoManager::GetAssemblyPath(std::size_t index) const
{
    return AppendPathName(kManagedFolderName, m_AssemblyNames[index]);
}

MonoManager::ReloadResult MonoManager::ReloadAssembly(const std::vector<bool>& requested)
{
    PrintConsole("Begin MonoManager ReloadAssembly\n");
    GetPreloadManager().WaitForAllOperations();
    GetPreloadManager().StopLoadingThread();
    const double start = GetMonotonicSeconds();

    if (std::ranges::any_of(m_AssemblyImages, [](MonoImage* image) { return image != nullptr; }))
        LogError("Reload Assembly may not be called multiple times in the player");
    DetachAllWrappers();
    m_CommonClasses.Clear();
    m_MethodRegistry.InvalidateCache();
    m_TypeRegistry.InvalidateCache();

    LoadAssemblies(requested);
    m_FailedAssemblies.clear();
    bool someFailed = false;
    for (std::size_t index = 0; index < requested.size(); ++index)
    {
        if (!requested[index] || (index < m_AssemblyImages.size() && m_AssemblyImages[index] != nullptr))
            continue;
        LogMessage("Loading script assembly \"" + GetAssemblyPath(index) + "\" failed!", 0, "", 0, LogMode::LoadError,
                   0, GetInstanceID());
        m_FailedAssemblies.push_back(GetAssemblyPath(index));
        someFailed = true;
    }
    mono_gc_collect(mono_gc_max_generation());

    if (GetEngineImage() == nullptr)
    {
        ForgetLoadedAssemblies();
        return ReloadResult::EngineAssemblyMissing;
    }
    RebuildClassIDToScriptingClass();
    InitializeCommonClasses();
    for (const ClassID classID : {ClassID::MonoBehaviour, ClassID::MonoScript})
    {
        if (FindObjectsOfClass(classID, nullptr) != 0)
            LogError("Object::FindAllDerivedObjects (ClassID(" + ClassIDToString(classID) + "), NULL) != 0");
    }
    PrintConsole("- Completed reload, in %6.3f seconds\n", GetMonotonicSeconds() - start);
    return someFailed ? ReloadResult::SomeScriptAssemblyFailed : ReloadResult::Loaded;
}

void MonoManager::DetachAllWrappers()
{
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID::MonoBehaviour, &objects);
    for (Object* object : objects)
        static_cast<MonoBehaviour*>(object)->ReleaseMonoInstance();
    objects.clear();
    FindObjectsOfClass(ClassID::Object, &objects);
    for (Object* object : objects)
    {
        if (object->GetScriptingObject() != nullptr)
            object->SetScriptingObject(nullptr);
    }
}

void MonoManager::LoadAssemblies(const std::vector<bool>& requested)
{
    for (std::size_t index = 0; index < m_AssemblyNames.size(); ++index)
    {
        const bool isRequested = index < requested.size() && requested[index];
        if (!isRequested)
        {
            if (index < m_AssemblyImages.size())
                m_AssemblyImages[index] = nullptr;
            continue;
        }
        if (m_AssemblyImages.size() <= index)
            m_AssemblyImages.resize(index + 1, nullptr);
        m_AssemblyImages[index] = nullptr;

        const std::string path = MakeAbsolutePath(GetAssemblyPath(index));
        std::string bytes;
        // The others are built against the engine's: without it the runtime would end the process in loading them.
        std::uint64_t length = 0;
        const WholeFileRead read = ReadStringFromFile(bytes, path, kScriptAssemblyFileBound, &length);
        if (read == WholeFileRead::TooLarge)
            PrintConsole("Failed loading assembly %s: it %s\n", m_AssemblyNames[index].c_str(),
                         DescribeOverBound(length, kScriptAssemblyFileBound).c_str());
        if (read != WholeFileRead::Read)
        {
            if (index == kEngineAssembly)
                break;
            continue;
        }
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                                               true, &status, false, path.c_str());
        if (status != MONO_IMAGE_OK || image == nullptr)
        {
            PrintConsole("Failed loading assembly %s\n", m_AssemblyNames[index].c_str());
            continue;
        }
        PrintConsole("Loading %s into Velto Child Domain\n", path.c_str());
        MonoAssembly* assembly = mono_assembly_load_from_full(image, path.c_str(), &status, false);
        if (assembly == nullptr)
        {
            PrintConsole("Failed loading assembly '%s'\n", m_AssemblyNames[index].c_str());
            continue;
        }
        m_AssemblyImages[index] = mono_assembly_get_image(assembly);
    }
    if (GetEngineImage() == nullptr)
        return;
    InvokeStaticMethodByClassName("UnhandledExceptionHandler", "RegisterUECatcher", nullptr);
    // Text that scripts write to the console goes to the engine's.
    InvokeStaticMethodByClassName("VeltoLogWriter", "Init", nullptr);
}

void MonoManager::ForgetLoadedAssemblies()
{
    std::ranges::fill(m_AssemblyImages, nullptr);
    // The wrappers' layout belongs to the manager in charge.
    if (GetMonoManager() == this || GetMonoManager() == nullptr)
        SetWrapperBaseClass(nullptr);
    ClearClassMaps();
    m_ClassIDVTables.clear();
    m_CommonClasses.Clear();
}

void MonoManager::RebuildClassIDToScriptingClass()
{
    ScriptingManager::RebuildClassIDToScriptingClass();
    m_ClassIDVTables.assign(m_ClassIDToClass.size(), nullptr);
    for (std::size_t index = 0; index < m_ClassIDToClass.size(); ++index)
    {
        if (m_ClassIDToClass[index] != nullptr)
            m_ClassIDVTables[index] = mono_class_vtable(mono_domain_get(), m_ClassIDToClass[index]);
    }
    if (GetMonoManager() == this || GetMonoManager() == nullptr)
        SetWrapperBaseClass(GetScriptingClassByIndex(ClassID::Object));
}

MonoClass* MonoManager::FindClassInAllImages(std::string_view nameSpace, std::string_view name)
{
    const std::string space = ToString(nameSpace);
    const std::string className = ToString(name);
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), space.c_str(), className.c_str()))
        return klass;
    for (MonoImage* image : m_AssemblyImages)
    {
        MonoClass* klass = image != nullptr ? mono_class_from_name(image, space.c_str(), className.c_str()) : nullptr;
        if (klass != nullptr)
            return klass;
    }
    return nullptr;
}

MonoClass* MonoManager::GetEngineClass(std::string_view name, bool quiet)
{
    MonoImage* engine = GetEngineImage();
    const std::string className = ToString(name);
    MonoClass* klass =
        engine != nullptr ? mono_class_from_name(engine, kEngineNamespace.data(), className.c_str()) : nullptr;
    if (klass == nullptr && !quiet)
        LogError("Mono Class " + className + " couldn't be found! This might lead to random crashes later on!");
    return klass;
}

MonoClass* MonoManager::FindClassInAssembly(std::string_view nameSpace, std::string_view name,
                                            std::string_view assemblyFileName)
{
    MonoImage* image = nullptr;
    const auto found = std::ranges::find(m_AssemblyNames, assemblyFileName);
    const auto index = static_cast<std::size_t>(found - m_AssemblyNames.begin());
    if (found != m_AssemblyNames.end())
    {
        image = index < m_AssemblyImages.size() ? m_AssemblyImages[index] : nullptr;
    }
    else if (MonoAssemblyName* assemblyName = mono_assembly_name_new(ToString(assemblyFileName).c_str()))
    {
        MonoAssembly* assembly = mono_assembly_loaded(assemblyName);
        mono_assembly_name_free(assemblyName);
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    if (image == nullptr)
        return nullptr;
    return mono_class_from_name(image, ToString(nameSpace).c_str(), ToString(name).c_str());
}

int MonoManager::GetAssemblyIndexOfImage(MonoImage* image) const
{
    const auto found = std::ranges::find(m_AssemblyImages, image);
    return image != nullptr && found != m_AssemblyImages.end() ? static_cast<int>(found - m_AssemblyImages.begin())
                                                               : -1;
}

MonoImage* MonoManager::GetEngineImage() const
{
    return m_AssemblyImages.empty() ? nullptr : m_AssemblyImages[kEngineAssembly];
}

MonoObject* MonoManager::InstantiateWrapperForClassID(ClassID classID) const
{
    const auto index = static_cast<std::size_t>(classID);
    MonoVTable* vtable = index < m_ClassIDVTables.size() ? m_ClassIDVTables[index] : nullptr;
    return vtable != nullptr ? mono_object_new_specific(vtable) : nullptr;
}

MonoManager* GetMonoManager()
{
    return GetManagerSlot<MonoManager>(ManagerSlot::MonoManager);
}
