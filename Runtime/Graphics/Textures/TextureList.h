// The process-wide list of textures that want a call every frame, at each level load and at the quit step. Each
// entry carries an active and a per-frame flag. No texture kind of the engine registers today; the passes run over
// whatever does. Main thread only.
#pragma once

class Texture;

class ListedTexture
{
public:
    virtual ~ListedTexture() = default;

    virtual Texture& GetTexture() = 0;
    virtual void UpdateFrame() = 0;
    virtual void LevelLoaded() = 0;
    virtual void Stop() = 0;

    bool isActive = false;
    bool updatedThisFrame = false;
};

void AddListedTexture(ListedTexture& texture);
void RemoveListedTexture(ListedTexture& texture);

// Once per frame: clears each per-frame flag and updates the active textures.
void UpdateListedTextures();
void ListedTexturesLevelLoaded();
// At quit: stops each texture, then unloads it from the device and uploads it again.
void StopListedTextures();
