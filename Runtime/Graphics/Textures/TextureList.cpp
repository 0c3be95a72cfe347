/*
 * Keeps plain pointers in one vector and runs each pass over them in order of registration. The
 * list owns nothing, so an entry must be removed before it dies, and its callbacks must not add or
 * remove entries while a pass iterates.
 */
#include "Graphics/Textures/TextureList.h"

#include "Graphics/Textures/Texture.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<ListedTexture*>& GetList()
{
    static std::vector<ListedTexture*> list;
    return list;
}
} // namespace

void AddListedTexture(ListedTexture& texture)
{
    GetList().push_back(&texture);
}

void RemoveListedTexture(ListedTexture& texture)
{
    // Removes every occurrence; an unlisted texture changes nothing.
    std::erase(GetList(), &texture);
}

void UpdateListedTextures()
{
    for (ListedTexture* texture : GetList())
    {
        texture->updatedThisFrame = false;
        if (texture->isActive)
            texture->UpdateFrame();
    }
}

void ListedTexturesLevelLoaded()
{
    for (ListedTexture* texture : GetList())
        texture->LevelLoaded();
}

void StopListedTextures()
{
    for (ListedTexture* texture : GetList())
    {
        texture->Stop();
        texture->GetTexture().UnloadFromDevice(false);
        texture->GetTexture().UploadToDevice();
    }
}
