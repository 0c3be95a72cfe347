// The values of the device's built-in shader parameters, in one block indexed by the built-in name tables: a
// vector (4 floats) per built-in vector name, a column-major matrix per built-in matrix name and a texture record
// per built-in texture name. The render loops and lights write it; property look-ups and the device's programs
// read it. Main thread only.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Graphics/Shaders/TexEnv.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

class BuiltinShaderParams
{
public:
    using Vector = std::array<float, 4>;

    BuiltinShaderParams();

    int GetVectorCount() const { return static_cast<int>(m_Vectors.size()); }
    int GetMatrixCount() const { return static_cast<int>(m_Matrices.size()); }
    int GetTexEnvCount() const { return static_cast<int>(m_TexEnvs.size()); }

    Vector& GetVector(int index) { return m_Vectors[static_cast<std::size_t>(index)]; }
    const Vector& GetVector(int index) const { return m_Vectors[static_cast<std::size_t>(index)]; }
    Matrix4x4f& GetMatrix(int index) { return m_Matrices[static_cast<std::size_t>(index)]; }
    const Matrix4x4f& GetMatrix(int index) const { return m_Matrices[static_cast<std::size_t>(index)]; }
    Fenwright::TexEnv& GetTexEnv(int index) { return m_TexEnvs[static_cast<std::size_t>(index)]; }
    const Fenwright::TexEnv& GetTexEnv(int index) const { return m_TexEnvs[static_cast<std::size_t>(index)]; }

    // By name (aliases too); false when the name is not a built-in of that class.
    bool SetVector(std::string_view name, const Vector& value);
    bool SetMatrix(std::string_view name, const Matrix4x4f& value);

private:
    std::vector<Vector> m_Vectors;
    std::vector<Matrix4x4f> m_Matrices;
    std::vector<Fenwright::TexEnv> m_TexEnvs;
};

// Indices of the built-in entries that the device itself reads and writes.
struct BuiltinParamIndices
{
    static const BuiltinParamIndices& Get();

    int lightColor0 = -1;
    int lightPosition0 = -1;
    int lightAtten0 = -1;
    int lightSpotDirection0 = -1;
    int ambient = -1;
    int fogColor = -1;
    int fogParams = -1;
    int matrixV = -1;
    int matrixVP = -1;
    int matrixMVP = -1;
    int matrixMV = -1;
    int matrixTMV = -1;
    int matrixITMV = -1;
    int matrixP = -1;
    int object2World = -1;
    int world2Object = -1;
    int matrixTexture0 = -1;
    // Maps GUI vertices into the clip texture.
    int guiClipTextureMatrix = -1;
};
