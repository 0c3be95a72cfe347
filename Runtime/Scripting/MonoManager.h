// The scripting manager of this runtime: it loads the script assemblies that the data names, from the data folder's
// "Managed" folder, once, when it is loaded with the other global managers. Entry 0 of the names is the engine's own
// assembly, whose image is the engine image; entry 1 is never loaded; the others are loaded when their files exist.
// Main thread only.
#pragma once

#include "Scripting/ScriptingManager.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kManagedFolderName = "Managed";

class MonoManager final : public ScriptingManager, public IScriptingTypeProvider
{
    DECLARE_OBJECT_CLASS(MonoManager, ScriptingManager)

public:
    // What ReloadAssembly achieved.
    enum class ReloadResult
    {
        Loaded = 0,
        SomeScriptAssemblyFailed = 1,
        EngineAssemblyMissing = 2,
    };

    explicit MonoManager(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Loads the assemblies, unless the runtime is not running.
    void OnLoaded(LoadMode mode) override;

    // Flags the assemblies to load: the engine's, never the second, and the others whose files exist.
    std::vector<bool> SelectAssemblies() const;
    // `requested` holds one flag for each assembly name. Rebuilds every class table.
    ReloadResult ReloadAssembly(const std::vector<bool>& requested);
    void LoadAssemblies(const std::vector<bool>& requested);
    void RebuildClassIDToScriptingClass() override;
    void InitializeCommonClasses();

    // The core library first, then the assemblies in the order of their names.
    MonoClass* FindClassInAllImages(std::string_view nameSpace, std::string_view name) override;
    // A class of the engine's namespace in the engine image. Logs when it is missing, unless quiet.
    MonoClass* GetEngineClass(std::string_view name, bool quiet = false);
    // `assemblyFileName` is one of the names, or the name of an assembly that the runtime has loaded.
    MonoClass* FindClassInAssembly(std::string_view nameSpace, std::string_view name,
                                   std::string_view assemblyFileName);
    // -1 for an image that is not one of the assemblies.
    int GetAssemblyIndexOfImage(MonoImage* image) const;

    // Null before the load and when the engine's assembly is missing.
    MonoImage* GetEngineImage() const;
    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    // By the index of their names; null for those that are not loaded.
    const std::vector<MonoImage*>& GetAssemblyImages() const { return m_AssemblyImages; }
    void SetAssemblyNames(std::vector<std::string> names) { m_AssemblyNames = std::move(names); }
    // The relative paths of the requested assemblies that the last ReloadAssembly could not load.
    const std::vector<std::string>& GetFailedAssemblies() const { return m_FailedAssemblies; }
    // The relative paths of the named assemblies that were not there when the manager was loaded.
    const std::vector<std::string>& GetMissingAssemblies() const { return m_MissingAssemblies; }

    // A new wrapper of the managed class that stands for the engine class; no constructor runs. Null when the
    // class has none.
    MonoObject* InstantiateWrapperForClassID(ClassID classID) const;

protected:
    ~MonoManager() override;

private:
    // Script behaviours let go of their instances first; then every object lets go of its wrapper.
    void DetachAllWrappers();
    void ForgetLoadedAssemblies();
    // The assembly's relative path in the data folder.
    std::string GetAssemblyPath(std::size_t index) const;

    std::vector<MonoImage*> m_AssemblyImages;
    std::vector<std::string> m_AssemblyNames;
    std::vector<std::string> m_MissingAssemblies;
    std::vector<MonoVTable*> m_ClassIDVTables;
    std::vector<std::string> m_FailedAssemblies;
};

// Null until the global managers are loaded.
MonoManager* GetMonoManager();
