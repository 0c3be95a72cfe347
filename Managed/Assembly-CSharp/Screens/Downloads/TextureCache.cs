using System.Collections.Generic;
using VeltoEngine;

// Pictures by key; the first texture of a key stays.
public class TextureCache : MonoBehaviour
{
    readonly Dictionary<string, Texture> textures = new Dictionary<string, Texture>();

    public void Add(string key, Texture texture)
    {
        if (texture != null && !textures.ContainsKey(key))
            textures.Add(key, texture);
    }

    public Texture Get(string key)
    {
        Texture texture;
        return textures.TryGetValue(key, out texture) && texture != null ? texture : null;
    }

    public bool Contains(string key)
    {
        return textures.ContainsKey(key);
    }

    public void Clear()
    {
        textures.Clear();
    }

    // The pictures are let go with the cache.
    void OnDestroy()
    {
        Clear();
    }
}
