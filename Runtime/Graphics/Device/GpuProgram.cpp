/*
 * Collects the values and textures a program reads and, alongside them, the set of ordinary
 * property names, which each add method feeds through `Use`.
 */
#include "Graphics/Device/GpuProgram.h"

#include "Graphics/Shaders/FastPropertyName.h"

#include <algorithm>

void GpuProgramParameters::Use(std::int32_t name)
{
    // Built-in ids and the unset name stay out of the set, though their parameter is still
    // recorded.
    if (name != Fenwright::FastPropertyName::kNotInitialised && !Fenwright::FastPropertyName::IsBuiltin(name))
        m_UsedProperties.insert(name);
}

void GpuProgramParameters::AddVectorParam(std::int32_t name, int location, int dimension, int arraySize)
{
    m_Values.push_back({name, location, dimension, arraySize, false});
    Use(name);
}

void GpuProgramParameters::AddMatrixParam(std::int32_t name, int location, int rows, int arraySize)
{
    m_Values.push_back({name, location, rows, arraySize, true});
    Use(name);
}

void GpuProgramParameters::AddTextureParam(std::int32_t name, int unit, int sampler, int dimension, int location)
{
    m_Textures.push_back({name, unit, sampler, dimension, location});
    Use(name);
}

void GpuProgramParameters::Sort()
{
    // Stable, so parameters that share a name keep the order they were added in.
    std::stable_sort(m_Values.begin(), m_Values.end(),
                     [](const ValueParameter& a, const ValueParameter& b) { return a.name < b.name; });
}
