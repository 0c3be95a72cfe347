/*
 * Parses OBJ text into vertex and index arrays and puts them into a Mesh. ImportMesh makes one
 * ObjReader, whose Read has to run before StoreIn. Read collects positions, texture coordinates
 * and normals in file order, while AddVertex turns each face corner into an index into the output
 * arrays. The mesh is untouched until the whole text has been read, so a mistake in the text
 * leaves it as it was.
 */
#include "Tools/Builder/MeshImporter.h"

#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/TriangleStrips.h"

#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The resolved 1-based numbers of a face corner, with 0 for a part that was not given. The
// ordering makes it a map key, and since negative numbers are resolved first, "-1" and "8" are the
// same corner when eight positions have been read.
struct Corner
{
    long position = 0;
    long uv = 0;
    long normal = 0;

    auto operator<=>(const Corner&) const = default;
};

class ObjReader
{
public:
    explicit ObjReader(std::filesystem::path file) : m_File(std::move(file)) {}

    void Read()
    {
        std::ifstream in(m_File);
        if (!in)
            throw BuildError(m_File.string() + ": the mesh file cannot be read");
        std::string line;
        while (std::getline(in, line))
        {
            ++m_Line;
            ReadStatement(line);
        }
        if (m_Positions.empty())
            Fail("the mesh has no vertices");
        // The limit applies to the built vertices, not to the `v` lines: a cube with 8 positions
        // and one normal per side needs 24.
        if (m_OutPositions.size() > Mesh::kMaxVertexCount)
            Fail("the mesh has more than 65535 vertices");
    }

    void StoreIn(Mesh& mesh, bool strips) const
    {
        // The stored settings are filled before the import; the setters must not see them yet.
        const std::uint8_t streamCompression = mesh.GetStreamCompression();
        mesh.SetStreamCompression(0);
        mesh.Clear(false);
        mesh.SetVertices(m_OutPositions.data(), m_OutPositions.size());
        // One corner with a normal is enough to store the whole array; corners without one then
        // hold a zero vector.
        if (m_HasNormals)
            mesh.SetNormals(m_OutNormals.data(), m_OutNormals.size());
        if (m_HasUV)
            mesh.SetUV(0, m_OutUV.data(), m_OutUV.size());
        // A copy, because this method is const and may drop the last list. That list is empty when
        // a `g`, `o` or `usemtl` follows the last face. A sole empty list stays, so the mesh has
        // at least one sub-mesh.
        std::vector<std::vector<std::int32_t>> subMeshes = m_SubMeshes;
        if (subMeshes.size() > 1 && subMeshes.back().empty())
            subMeshes.pop_back();
        mesh.SetSubMeshCount(subMeshes.size());
        for (std::size_t i = 0; i < subMeshes.size(); ++i)
        {
            std::vector<std::int32_t> strip;
            if (strips && !BuildTriangleStrip(subMeshes[i].data(), subMeshes[i].size(), strip))
                throw BuildError(m_File.string() + ": sub-mesh " + std::to_string(i) + " cannot be made a strip");
            const std::vector<std::int32_t>& indices = strips ? strip : subMeshes[i];
            mesh.SetIndices(indices.data(), indices.size(), static_cast<std::int32_t>(i),
                            strips ? kPrimitiveTriangleStripDeprecated : kPrimitiveTriangles);
        }
        // Normals are worked out from the triangles, so the indices have to be set by now.
        if (!m_HasNormals)
            mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        // Put back last, after the final change to the mesh data.
        mesh.SetStreamCompression(streamCompression);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw BuildError(m_File.string() + ":" + std::to_string(m_Line) + ": " + message);
    }

    float Number(std::istringstream& words, bool optional = false) const
    {
        std::string word;
        if (!(words >> word))
        {
            if (optional)
                return 0.0f;
            Fail("a number is missing");
        }
        float value = 0.0f;
        // std::from_chars ignores the locale, so the decimal sign is a point on every machine. The
        // whole word has to be used up: "1.5x" is refused.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            Fail("\"" + word + "\" is not a number");
        return value;
    }

    void ReadStatement(const std::string& line)
    {
        // Cuts off a comment. A carriage return left by std::getline counts as white space for >>,
        // so it does not end up in a word.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string keyword;
        if (!(words >> keyword))
            return;
        if (keyword == "v")
        {
            const float x = Number(words);
            const float y = Number(words);
            m_Positions.push_back({x, y, Number(words)});
        }
        else if (keyword == "vt")
        {
            const float u = Number(words);
            // The second coordinate may be left out and is then 0.
            m_UV.push_back({u, Number(words, true)});
        }
        else if (keyword == "vn")
        {
            const float x = Number(words);
            const float y = Number(words);
            m_Normals.push_back({x, y, Number(words)});
        }
        else if (keyword == "f")
        {
            ReadFace(words);
        }
        else if ((keyword == "g" || keyword == "o" || keyword == "usemtl") && !m_SubMeshes.back().empty())
        {
            // Opened only after a list with faces, so `o`, `g` and `usemtl` in a row add one
            // sub-mesh, and only the last list can be empty. StoreIn relies on that.
            m_SubMeshes.emplace_back();
        }
    }

    // A number of a corner: 1-based, or negative counting back from the last one read.
    long Resolve(std::string_view text, std::size_t count, const char* what) const
    {
        long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value == 0)
            Fail("\"" + std::string(text) + "\" is not a " + what + " number");
        // With 8 entries read, -1 gives 8 + -1 + 1 = 8 and -8 gives 1, while -9 gives 0 and is
        // refused below. The count covers only what came earlier in the file, so a face cannot
        // refer to later entries.
        const long index = value > 0 ? value : static_cast<long>(count) + value + 1;
        if (index < 1 || index > static_cast<long>(count))
            Fail(std::string("there is no ") + what + " " + std::string(text));
        return index;
    }

    void ReadFace(std::istringstream& words)
    {
        std::vector<std::int32_t> corners;
        std::string word;
        while (words >> word)
        {
            // Empty parts keep their place: "7//3" becomes "7", "" and "3", a corner without a
            // texture coordinate. A third slash fails.
            std::array<std::string, 3> parts;
            std::size_t part = 0;
            for (const char c : word)
            {
                if (c == '/')
                {
                    if (++part == parts.size())
                        Fail("\"" + word + "\" has too many parts");
                }
                else
                {
                    parts[part] += c;
                }
            }
            Corner corner;
            // The position is required: Resolve also refuses an empty text.
            corner.position = Resolve(parts[0], m_Positions.size(), "vertex");
            if (!parts[1].empty())
                corner.uv = Resolve(parts[1], m_UV.size(), "texture coordinate");
            if (!parts[2].empty())
                corner.normal = Resolve(parts[2], m_Normals.size(), "normal");
            corners.push_back(AddVertex(corner));
        }
        if (corners.size() < 3)
            Fail("a face needs three corners");
        // Makes a fan around the first corner: corners 0 1 2 3 give the triangles 0 1 2 and 0 2 3,
        // so n corners make n - 2 triangles.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            m_SubMeshes.back().insert(m_SubMeshes.back().end(), {corners[0], corners[i], corners[i + 1]});
    }

    std::int32_t AddVertex(const Corner& corner)
    {
        // Offers the next free index, which is used only if the corner is new; otherwise the index
        // stored earlier is returned.
        const auto [found, added] = m_Vertices.try_emplace(corner, static_cast<std::int32_t>(m_OutPositions.size()));
        if (added)
        {
            m_OutPositions.push_back(m_Positions[corner.position - 1]);
            // Missing parts are filled with zeros so that the three output arrays keep the same
            // length and one index serves them all.
            m_OutNormals.push_back(corner.normal != 0 ? m_Normals[corner.normal - 1] : Vector3f::kZero);
            m_OutUV.push_back(corner.uv != 0 ? m_UV[corner.uv - 1] : Vector2f{});
            m_HasNormals = m_HasNormals || corner.normal != 0;
            m_HasUV = m_HasUV || corner.uv != 0;
        }
        return found->second;
    }

    std::filesystem::path m_File;
    int m_Line = 0;
    // The file's own lists, which face corners refer to by number.
    std::vector<Vector3f> m_Positions;
    std::vector<Vector2f> m_UV;
    std::vector<Vector3f> m_Normals;
    std::map<Corner, std::int32_t> m_Vertices;
    // The mesh's vertices, one entry per distinct corner; m_Vertices maps a corner to its index
    // here.
    std::vector<Vector3f> m_OutPositions;
    std::vector<Vector3f> m_OutNormals;
    std::vector<Vector2f> m_OutUV;
    bool m_HasNormals = false;
    bool m_HasUV = false;
    // Starts with one empty list, so that back() is valid before the first face or group.
    std::vector<std::vector<std::int32_t>> m_SubMeshes{1};
};
} // namespace

void ImportMesh(const std::filesystem::path& objFile, Mesh& mesh, bool strips)
{
    ObjReader reader(objFile);
    reader.Read();
    reader.StoreIn(mesh, strips);
}
