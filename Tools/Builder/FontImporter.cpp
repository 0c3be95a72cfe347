#include "Tools/Builder/FontImporter.h"

#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/Texture2D.h"
#include "Text/Font.h"
#include "Text/FontFaces.h"
#include "Tools/Builder/FieldFiller.h"
#include "Tools/Builder/FontPackageFiles.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
constexpr int kLargestSize = 500;
// A texture of the size the font starts at; it is made again when the font loads.
constexpr int kTextureSide = 256;
constexpr std::string_view kDefaultShader = "Builtin/Font";

std::vector<char> ReadFontFile(const std::string& path, const SourceNode& where)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        where.Fail("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ReadNames(const SourceNode& names, const std::string& family)
{
    if (!names.IsPresent())
        return {family};
    std::vector<std::string> list;
    for (const SourceNode& name : names.GetItems())
        list.push_back(name.GetText());
    if (list.empty())
        names.Fail("expected at least one family name");
    return list;
}

std::u16string PrintableAscii()
{
    std::u16string characters;
    for (char16_t c = 32; c < 127; ++c)
        characters.push_back(c);
    return characters;
}
} // namespace

void ImportFont(Document& document, const SourceNode& description, const std::string& name)
{
    description.AllowOnly({"family", "size", "names", "shader", "characterSpacing", "characterPadding"});
    const SourceNode family = description["family"];
    const std::string path = FindFontPackageFile(family.GetText());
    if (path.empty())
        family.Fail("no font file of the font packages has the family \"" + family.GetText() + '"');
    const int size = description["size"].As<int>("a pixel size");
    if (size < 1 || size > kLargestSize)
        description["size"].Fail("expected a pixel size from 1 to " + std::to_string(kLargestSize));
    std::vector<char> bytes = ReadFontFile(path, family);

    FontFaces faces;
    if (!faces.SetFontData({bytes.begin(), bytes.end()}))
        family.Fail("FreeType reads no face from " + path);
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    faces.GetLineMetrics(size, ascent, lineHeight);

    auto& font = static_cast<Font&>(document.Create(ClassID::Font));
    font.SetName(name);
    font.SetDynamicFontData(std::move(bytes), size, ascent, lineHeight,
                            ReadNames(description["names"], family.GetText()));
    font.SetKerningValues(faces.GetKerningPairs(size, PrintableAscii()));
    YAML::Node fontFields;
    if (description["characterSpacing"].IsPresent())
        fontFields["m_CharacterSpacing"] = description["characterSpacing"].As<int>("a whole number of pixels");
    if (description["characterPadding"].IsPresent())
        fontFields["m_CharacterPadding"] = description["characterPadding"].As<int>("a whole number of pixels");

    auto& texture = static_cast<Texture2D&>(document.Create(ClassID::Texture2D));
    texture.SetName(name);
    if (!texture.InitTexture(kTextureSide, kTextureSide, kTexFormatAlpha8, 0, 1))
        description.Fail("the font's texture cannot be made");
    // Empty, and the same bytes at every build.
    std::memset(texture.GetRawImageData(), 0, texture.GetRawImageDataSize());
    texture.SetIsReadable(false);
    font.SetTexture(&texture);

    auto& material = static_cast<Material&>(document.Create(ClassID::Material));
    material.SetName(name);
    font.SetDefaultMaterial(&material);
    YAML::Node textureFields;
    textureFields["m_SavedProperties"]["m_TexEnvs"]["_MainTex"]["m_Texture"] = texture.GetInstanceID();
    FillGeneratedFields(material, textureFields);
    if (fontFields.size() > 0)
        FillGeneratedFields(font, fontFields);
    // The shader is another asset of the content, found once every file is read.
    const SourceNode shader = description["shader"];
    YAML::Node shaderField;
    shaderField["m_Shader"] = shader.IsPresent() ? shader.GetText() : std::string(kDefaultShader);
    document.AddPendingFields({&material, SourceNode(shaderField), nullptr});
}
