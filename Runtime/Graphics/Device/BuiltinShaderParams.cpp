/*
 * Stores the built-in shader values in arrays that run parallel to the built-in name tables, so an
 * index found by name addresses the value directly. The setters look a name up on each call, while
 * BuiltinParamIndices resolves a fixed set of names once for callers that use indices.
 */
#include "Graphics/Device/BuiltinShaderParams.h"

#include "Graphics/Shaders/BuiltinShaderParamNames.h"

// The arrays get their size from the name tables here and are not resized afterwards. Vectors
// start at zero and matrices at identity.
BuiltinShaderParams::BuiltinShaderParams()
    : m_Vectors(Fenwright::GetBuiltinVectorNames().size(), Vector{}),
      m_Matrices(Fenwright::GetBuiltinMatrixNames().size(), Matrix4x4f::kIdentity),
      m_TexEnvs(Fenwright::GetBuiltinTextureNames().size())
{
    for (auto& texEnv : m_TexEnvs)
    {
        texEnv.currentDimension = Fenwright::kTexDim2D;
        texEnv.declaredDimension = Fenwright::kTexDim2D;
    }
}

bool BuiltinShaderParams::SetVector(std::string_view name, const Vector& value)
{
    // An unknown name leaves the block unchanged and is reported through the result.
    const auto index = Fenwright::FindBuiltinVector(name);
    if (!index)
        return false;
    m_Vectors[static_cast<std::size_t>(*index)] = value;
    return true;
}

bool BuiltinShaderParams::SetMatrix(std::string_view name, const Matrix4x4f& value)
{
    const auto index = Fenwright::FindBuiltinMatrix(name);
    if (!index)
        return false;
    m_Matrices[static_cast<std::size_t>(*index)] = value;
    return true;
}

const BuiltinParamIndices& BuiltinParamIndices::Get()
{
    // Resolved on the first call and shared from then on. A name missing from the tables yields
    // -1, the same value as the field defaults; the indexed getters do no range check, so -1 must
    // not reach them.
    static const BuiltinParamIndices indices = [] {
        auto vector = [](std::string_view name) { return Fenwright::FindBuiltinVector(name).value_or(-1); };
        auto matrix = [](std::string_view name) { return Fenwright::FindBuiltinMatrix(name).value_or(-1); };
        BuiltinParamIndices result;
        result.lightColor0 = vector("velto_LightColor0");
        result.lightPosition0 = vector("velto_LightPosition0");
        result.lightAtten0 = vector("velto_LightAtten0");
        result.lightSpotDirection0 = vector("velto_SpotDirection0");
        result.ambient = vector("glstate_lightmodel_ambient");
        result.fogColor = vector("velto_FogColor");
        result.fogParams = vector("velto_FogParams");
        result.matrixV = matrix("velto_MatrixV");
        result.matrixVP = matrix("velto_MatrixVP");
        result.matrixMVP = matrix("velto_MatrixMVP");
        result.matrixMV = matrix("velto_MatrixMV");
        result.matrixTMV = matrix("velto_MatrixTMV");
        result.matrixITMV = matrix("velto_MatrixITMV");
        result.matrixP = matrix("velto_MatrixP");
        result.object2World = matrix("_Object2World");
        result.world2Object = matrix("_World2Object");
        result.matrixTexture0 = matrix("velto_MatrixTexture0");
        result.guiClipTextureMatrix = matrix("_GUIClipTextureMatrix");
        return result;
    }();
    return indices;
}
