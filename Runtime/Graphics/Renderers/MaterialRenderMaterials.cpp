/*
 * Answers the render loops' questions about a material ID by resolving it to a material, or to the
 * default one. Install and Uninstall put the single service object in place and take it away.
 */
#include "Graphics/Renderers/MaterialRenderMaterials.h"

#include "Graphics/Shaders/Material.h"
#include "Objects/PPtr.h"

namespace
{
MaterialRenderMaterials s_Service;

// Can still return null when there is no default material, so each caller has its own fallback.
Material* Resolve(InstanceID id)
{
    Material* material = id != kNoInstanceID ? PPtr<Material>(id).Get() : nullptr;
    return material != nullptr ? material : Material::GetDefault();
}
} // namespace

int MaterialRenderMaterials::GetRenderQueue(InstanceID id)
{
    Material* material = Resolve(id);
    return material != nullptr ? material->GetRenderQueue() : kGeometryQueue;
}

int MaterialRenderMaterials::GetPassCount(InstanceID id)
{
    Material* material = Resolve(id);
    return material != nullptr ? material->GetPassCount() : 0;
}

const VertexChannelBindings* MaterialRenderMaterials::SetPass(InstanceID id, int pass)
{
    Material* material = Resolve(id);
    if (material == nullptr)
        return nullptr;
    const Fenwright::ParserChannelBindings* bindings = material->SetPass(pass);
    if (bindings == nullptr)
        return nullptr;
    // Kept in the service so that a pointer can be returned; the next successful SetPass
    // overwrites it.
    m_Channels = VertexChannelBindings(*bindings);
    return &m_Channels;
}

void MaterialRenderMaterials::Install()
{
    if (GetRenderMaterials() == nullptr)
        SetRenderMaterials(&s_Service);
}

void MaterialRenderMaterials::Uninstall()
{
    // A service installed by someone else stays in place.
    if (GetRenderMaterials() == &s_Service)
        SetRenderMaterials(nullptr);
}
