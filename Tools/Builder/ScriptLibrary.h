// The script assets that the content needs: one for each script class that a component names, made when it is first
// named. The classes come from the assemblies that the settings' MonoManager lists, which the builder loads and runs
// on the JIT; without the script runtime no class is a script.
#pragma once

#include "Tools/Builder/Document.h"

#include <map>
#include <memory>
#include <string_view>

class ScriptLibrary
{
public:
    // Where the script assets lie: a reference such as "Scripts/Game.Conductor" names the script of that class.
    static constexpr std::string_view kScriptsFolder = "Scripts/";

    // Loads the assemblies, once the manager's fields are set.
    void LoadAssemblies(Object& monoManager);

    // The document of the script of a class that derives from MonoBehaviour, "Namespace.Class" or "Class". Fails
    // for any other name.
    Document& Require(const SourceNode& className);
    // The same for a name taken from `where`, which a failure names.
    Document& Require(const std::string& fullName, const SourceNode& where);

    std::vector<Document*> GetDocuments() const;

    // What a reference to `target` means in a field that holds a script class: a behaviour running that class or
    // one derived from it, found on a game object as well. Null when there is none.
    static Object* SelectScriptBehaviour(Object& target, std::string_view className);

private:
    std::map<std::string, std::unique_ptr<Document>, std::less<>> m_Scripts;
};
