/*
 * Keeps the list of records that show a texture, where a record's slot is its index. Removal fills
 * the gap with the last record, so it takes constant time but does not keep the order.
 */
#include "Graphics/Shaders/TexEnvTexture.h"

#include "Graphics/Shaders/TexEnv.h"

namespace Fenwright
{
TexEnvTexture::~TexEnvTexture()
{
    ReleaseTexEnvUsers();
}

void TexEnvTexture::ReleaseTexEnvUsers()
{
    // Clears the fields directly, since RemoveTexEnvUser would change the list during the walk.
    for (TexEnv* texEnv : m_TexEnvUsers)
    {
        texEnv->registeredTexture = nullptr;
        texEnv->registrationSlot = -1;
    }
    m_TexEnvUsers.clear();
}

int TexEnvTexture::AddTexEnvUser(TexEnv& texEnv)
{
    m_TexEnvUsers.push_back(&texEnv);
    return static_cast<int>(m_TexEnvUsers.size()) - 1;
}

void TexEnvTexture::RemoveTexEnvUser(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(m_TexEnvUsers.size()))
        return;
    const auto index = static_cast<std::size_t>(slot);
    // Removing slot 1 from A, B, C leaves A, C, and C must learn that its slot is now 1.
    m_TexEnvUsers[index] = m_TexEnvUsers.back();
    m_TexEnvUsers[index]->registrationSlot = slot;
    m_TexEnvUsers.pop_back();
}

void TexEnvTexture::NotifyUVScaleChanged()
{
    const std::array<float, 2> scale = GetTexEnvUVScale();
    for (TexEnv* texEnv : m_TexEnvUsers)
        texEnv->SetUVScale(scale[0], scale[1]);
}

void TexEnvTexture::NotifyMipBiasChanged()
{
    const float bias = GetTexEnvMipBias();
    for (TexEnv* texEnv : m_TexEnvUsers)
        texEnv->SetMipBias(bias);
}
} // namespace Fenwright
