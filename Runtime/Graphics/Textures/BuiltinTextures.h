// The small textures that the engine makes at start-up so that shaders and property look-ups find white, black,
// bump, grey, ramp, random-rotation, attenuation, halo and dither textures, and a default for each texture
// dimension, without any asset. Most are registered under fixed names with the device's built-in texture values.
// They live to shutdown. Main thread only.
#pragma once

#include "Graphics/Textures/Texture.h"

class Texture2D;

// Runs once; a second call does nothing.
void InitializeBuiltinTextures();
// Forgets the textures made, so that a new engine can make them again; the objects themselves go with all others.
void ResetBuiltinTextures();

Texture2D* GetBuiltinWhiteTexture();
Texture2D* GetBuiltinBlackTexture();
TextureID GetBuiltinBlackTextureID();
Texture2D* GetBuiltinAttenuationTexture();
Texture2D* GetBuiltinHaloTexture();
Texture2D* GetBuiltinRandomRotationTexture();
// By texture dimension: 2 and 5 the default 2D texture, 3 the default volume, 4 the default cube; else none.
TextureID GetBuiltinDefaultTextureID(int dimension);
