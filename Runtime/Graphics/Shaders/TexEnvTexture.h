// What a texture property needs of the texture assigned to it: its device ID, dimension and sizes, its own
// coordinate scale and mip bias, and the one list of texture property records that show it, which it calls back
// when its scale or mip bias changes. Textures derive from it. A texture outlives no record of its list:
// destroying it, or releasing the list, leaves every record without a registered texture. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Fenwright
{
struct TexEnv;

class TexEnvTexture
{
public:
    TexEnvTexture() = default;
    TexEnvTexture(const TexEnvTexture&) = delete;
    TexEnvTexture& operator=(const TexEnvTexture&) = delete;

    virtual std::uint32_t GetTexEnvTextureID() const = 0;
    // A TextureDimension.
    virtual int GetTexEnvDimension() const = 0;
    virtual std::array<float, 2> GetTexelSize() const = 0;
    virtual int GetTexEnvDataWidth() const = 0;
    virtual int GetTexEnvDataHeight() const = 0;
    virtual std::array<float, 2> GetTexEnvUVScale() const { return {1.0f, 1.0f}; }
    virtual float GetTexEnvMipBias() const { return 0.0f; }

    // Registration of a record; the answer is its slot. Removing a slot moves the last record into it.
    int AddTexEnvUser(TexEnv& texEnv);
    void RemoveTexEnvUser(int slot);
    std::size_t GetTexEnvUserCount() const { return m_TexEnvUsers.size(); }

    // Tell every record that shows this texture.
    void NotifyUVScaleChanged();
    void NotifyMipBiasChanged();
    // Every record loses its reference to this texture, and the list is emptied.
    void ReleaseTexEnvUsers();

protected:
    virtual ~TexEnvTexture();

private:
    std::vector<TexEnv*> m_TexEnvUsers;
};
} // namespace Fenwright
