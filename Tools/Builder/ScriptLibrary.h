// The script assets that the content needs: one for each script class that a component or a script object asset names,
// made when it is first named. The classes come from the assemblies that the settings' MonoManager lists, which the
// builder loads and runs on the JIT; without the script runtime no class is a script. A class of the engine's own
// assembly that the engine's table of built-in resources lists among its scripts (GUISkin) is a built-in asset: its
// document lies in the built-in folder and ships with the engine's resources.
#pragma once

#include "Tools/Builder/Document.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>

class ScriptLibrary
{
public:
    // Where the script assets lie: a reference such as "Scripts/Game.Conductor" names the script of that class.
    static constexpr std::string_view kScriptsFolder = "Scripts/";

    // Loads the assemblies, once the manager's fields are set.
    void LoadAssemblies(Object& monoManager);

    // What a script class must derive from: MonoBehaviour to run as a component, ScriptableObject to be an asset.
    enum class Use
    {
        Component,
        Asset
    };

    // The document of the script of a class that derives from the class that `use` asks for, "Namespace.Class" or
    // "Class". Fails for any other name.
    Document& Require(const SourceNode& className, Use use = Use::Component);
    // The same for a name taken from `where`, which a failure names. A reference may name a script of either kind.
    Document& Require(const std::string& fullName, const SourceNode& where, std::optional<Use> use = Use::Component);

    std::vector<Document*> GetDocuments() const;

    // What a reference to `target` means in a field that holds a script class: a behaviour running that class or
    // one derived from it, found on a game object as well. Null when there is none.
    static Object* SelectScriptBehaviour(Object& target, std::string_view className);

private:
    // By the class's full name.
    std::map<std::string, std::unique_ptr<Document>, std::less<>> m_Scripts;
};
