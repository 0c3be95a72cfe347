using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A font asset. A dynamic font renders the characters that text asks for into its texture; when the texture has to
// be rebuilt, the glyph rectangles read before are void and textureRebuildCallback runs, so that its listeners ask
// for their characters again.
public sealed class Font : Object
{
    public delegate void FontTextureRebuildCallback();

    FontTextureRebuildCallback m_TextureRebuildCallback;

    public Font()
    {
        Internal_CreateFont(this, null);
    }

    public Font(string name)
    {
        Internal_CreateFont(this, name);
    }

    // Setting it replaces every listener, and null removes them all; the two methods below add and remove one under
    // the font's lock.
    public FontTextureRebuildCallback textureRebuildCallback
    {
        get { return m_TextureRebuildCallback; }
        set { m_TextureRebuildCallback = value; }
    }

    [MethodImpl(MethodImplOptions.Synchronized)]
    public void AddTextureRebuildCallback(FontTextureRebuildCallback callback)
    {
        m_TextureRebuildCallback = (FontTextureRebuildCallback)System.Delegate.Combine(m_TextureRebuildCallback, callback);
    }

    [MethodImpl(MethodImplOptions.Synchronized)]
    public void RemoveTextureRebuildCallback(FontTextureRebuildCallback callback)
    {
        m_TextureRebuildCallback = (FontTextureRebuildCallback)System.Delegate.Remove(m_TextureRebuildCallback, callback);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CreateFont(Font target, string name);

    public extern Material material
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool HasCharacter(char c);

    public extern string[] fontNames
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern CharacterInfo[] characterInfo
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void RequestCharactersInTexture(string characters, int size, FontStyle style);

    public void RequestCharactersInTexture(string characters, int size)
    {
        RequestCharactersInTexture(characters, size, FontStyle.Normal);
    }

    public void RequestCharactersInTexture(string characters)
    {
        RequestCharactersInTexture(characters, 0, FontStyle.Normal);
    }

    // Called by the engine, by name, after a request rebuilt the texture.
    void InvokeFontTextureRebuildCallback_Internal()
    {
        FontTextureRebuildCallback callback = m_TextureRebuildCallback;
        if (callback != null)
            callback();
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, FontStyle style);

    public bool GetCharacterInfo(char ch, out CharacterInfo info, int size)
    {
        return GetCharacterInfo(ch, out info, size, FontStyle.Normal);
    }

    public bool GetCharacterInfo(char ch, out CharacterInfo info)
    {
        return GetCharacterInfo(ch, out info, 0, FontStyle.Normal);
    }
}
}
