// A GPU program made by the device from one variant's text, with the parameters it reads: values (vectors, floats,
// matrices) and textures, each by property name, found in the text's statements and in the compiled program. A
// program that failed to compile, or needs more textures than the device has units, reports itself unsupported and
// is never bound. Owned by the variant; made and used on the main thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        std::int32_t name = -1;
        int location = -1; // the register, or the uniform location
        int dimension = 4; // 1 to 4 for vectors; the row count for matrices
        int arraySize = 1;
        bool isMatrix = false;
    };

    struct TextureParameter
    {
        std::int32_t name = -1;
        int unit = 0;
        int sampler = 0;
        int dimension = 2;
        int location = -1;
    };

    void AddVectorParam(std::int32_t name, int location, int dimension, int arraySize = 1);
    void AddMatrixParam(std::int32_t name, int location, int rows, int arraySize = 1);
    void AddTextureParam(std::int32_t name, int unit, int sampler, int dimension, int location = -1);
    // Orders the value parameters by name.
    void Sort();

    const std::vector<ValueParameter>& GetValueParams() const { return m_Values; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_Textures; }
    // Every ordinary property name the parameters read.
    const std::set<std::int32_t>& GetUsedProperties() const { return m_UsedProperties; }

private:
    void Use(std::int32_t name);

    std::vector<ValueParameter> m_Values;
    std::vector<TextureParameter> m_Textures;
    std::set<std::int32_t> m_UsedProperties;
};

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;

    bool IsSupported() const { return m_IsSupported; }
    void SetNotSupported() { m_IsSupported = false; }
    const GpuProgramParameters& GetParams() const { return m_Params; }
    GpuProgramParameters& EditParams() { return m_Params; }

protected:
    GpuProgramParameters m_Params;
    bool m_IsSupported = true;
};
