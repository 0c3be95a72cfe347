// A texture of six square power-of-two faces, each with its own mip chain, in the order +X, -X, +Y, -Y, +Z, -Z,
// uploaded as one cube texture. It carries references to the 2D textures it was made from but never reads them.
// Main thread only.
#pragma once

#include "Graphics/Textures/Texture2D.h"
#include "Objects/PPtr.h"

#include <vector>

class Cubemap final : public Texture2D
{
    DECLARE_OBJECT_CLASS(Cubemap, Texture2D)

public:
    static constexpr int kFaceCount = 6;

    Cubemap(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return Fenwright::kTexDimCube; }
    // False, logged, for sides that are not powers of two or not equal.
    virtual bool InitCubemap(int width, int height, TextureFormat format, int flags);
    void UploadTexture(bool force) override;
    void RebuildMipMap() override;

    const std::vector<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

protected:
    ~Cubemap() override = default;

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};
