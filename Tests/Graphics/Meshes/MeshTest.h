// The fixture of the mesh tests: the object model with the graphics classes, and helpers that make small meshes
// and write stored bytes by hand, field by field, independently of the engine's writer.
#pragma once

#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Tests/Support/ObjectTest.h"

#include <cstring>
#include <string_view>
#include <vector>

class MeshTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    static Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<std::int32_t>& triangles)
    {
        Mesh& mesh = *CreateObject<Mesh>();
        mesh.OnLoaded(LoadMode::CreatedFromCode);
        mesh.SetVertices(positions.data(), positions.size());
        mesh.SetIndices(triangles.data(), triangles.size(), 0, kPrimitiveTriangles);
        return mesh;
    }
};

// Little-endian bytes as a stored file holds them.
class StoredBytes
{
public:
    StoredBytes& U8(std::uint8_t value) { return Raw(&value, 1); }
    StoredBytes& U16(std::uint16_t value) { return Raw(&value, 2); }
    StoredBytes& U32(std::uint32_t value) { return Raw(&value, 4); }
    StoredBytes& I32(std::int32_t value) { return Raw(&value, 4); }
    StoredBytes& F32(float value) { return Raw(&value, 4); }
    StoredBytes& Zeros(std::size_t count)
    {
        m_Bytes.insert(m_Bytes.end(), count, 0);
        return *this;
    }
    StoredBytes& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    StoredBytes& String(std::string_view text)
    {
        I32(static_cast<std::int32_t>(text.size()));
        Raw(text.data(), text.size());
        return Align();
    }
    StoredBytes& Raw(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }

    std::vector<std::uint8_t>& Get() { return m_Bytes; }
    std::size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<std::uint8_t> m_Bytes;
};
