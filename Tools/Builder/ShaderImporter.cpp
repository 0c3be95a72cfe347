/*
 * Creates Shader assets from text files and later parses them together. Creation only stores the
 * text; the import then runs two passes over all shaders, the first to learn their names and the
 * second to resolve the references between them. During both passes the given mapper stands in the
 * manager context, and the previous one returns afterwards, even when an error is thrown.
 */
#include "Tools/Builder/ShaderImporter.h"

#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/Shader.h"
#include "Objects/Managers/ManagerContext.h"
#include "Tools/Builder/Document.h"
#include "Tools/Builder/SourceNode.h"

#include <fstream>
#include <map>
#include <sstream>

namespace
{
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw BuildError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The document must already hold its shader as its first object, as it does when CreateShaderAsset
// made that object in an empty document.
Shader& ShaderOf(const ImportedShader& imported)
{
    return static_cast<Shader&>(*imported.document->GetObjects().front());
}

// The first error of the last parse, with its line when it has one.
void FailOnErrors(const ImportedShader& imported)
{
    for (const ShaderErrors::Record& record : ShaderOf(imported).GetErrors().GetRecords())
    {
        if (record.warning)
            continue;
        throw BuildError(imported.file.string() + ':' + std::to_string(std::max(record.line, 1)) + ": " +
                         record.message);
    }
}

// Puts the mapper where shader texts look for the shaders they name, for as long as it lives.
class MapperScope
{
public:
    // The previous manager is kept as it was, null included. Copying is ruled out because each
    // copy would restore it again.
    explicit MapperScope(ScriptMapper& mapper) : m_Previous(GetManagerPtrFromContext(ManagerSlot::ScriptMapper))
    {
        SetManagerInContext(ManagerSlot::ScriptMapper, &mapper);
    }
    ~MapperScope() { SetManagerInContext(ManagerSlot::ScriptMapper, m_Previous); }
    MapperScope(const MapperScope&) = delete;
    MapperScope& operator=(const MapperScope&) = delete;

private:
    Object* m_Previous;
};
} // namespace

Object& CreateShaderAsset(Document& document, const std::filesystem::path& file)
{
    auto& shader = static_cast<Shader&>(document.Create(ClassID::Shader));
    // The name keeps the ending: "Effects/Glow.shader" becomes "Glow.shader".
    shader.SetName(file.filename().native());
    shader.TextAsset::SetScriptText(ReadText(file), true);
    return shader;
}

void ImportShaders(const std::vector<ImportedShader>& shaders, ScriptMapper& mapper)
{
    // Must outlive both loops, since each of them parses.
    const MapperScope scope(mapper);
    std::map<InstanceID, Document*> documents;
    // The names first, so that every text finds the shaders it names however the files are ordered.
    for (const ImportedShader& imported : shaders)
    {
        Shader& shader = ShaderOf(imported);
        shader.Parse(shader.GetScript());
        FailOnErrors(imported);
        if (shader.GetParsedName().empty())
            throw BuildError(imported.file.string() + ":1: the shader has no name");
        mapper.AddShader(shader, shader.GetParsedName());
        documents[shader.GetInstanceID()] = imported.document;
    }
    for (const ImportedShader& imported : shaders)
    {
        Shader& shader = ShaderOf(imported);
        // Parsed again now that the mapper knows every name; the first parse could not find
        // shaders from files later in the list. The passes and dependencies are taken from this
        // result.
        shader.Parse(shader.GetScript());
        shader.UpdateCachedPasses();
        FailOnErrors(imported);
        for (const PPtr<Shader>& dependency : shader.GetDependencies())
        {
            // A dependency that is not among the shaders being imported has no document here and
            // is not recorded.
            if (auto found = documents.find(dependency.GetInstanceID()); found != documents.end())
                imported.document->AddDependency(*found->second);
        }
    }
}
