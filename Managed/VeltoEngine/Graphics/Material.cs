using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A shader with values for its properties. Property names are those the shader declares.
public class Material : Object
{
    const string MainColorName = "_Color";
    const string MainTextureName = "_MainTex";

    public Material(Shader shader)
    {
        Internal_CreateWithShader(this, shader);
    }

    public Material(Material source)
    {
        Internal_CreateWithMaterial(this, source);
    }

    public extern Shader shader
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public Color color
    {
        get { return GetColor(MainColorName); }
        set { SetColor(MainColorName, value); }
    }

    public Texture mainTexture
    {
        get { return GetTexture(MainTextureName); }
        set { SetTexture(MainTextureName, value); }
    }

    public Vector2 mainTextureOffset
    {
        set { SetTextureOffset(MainTextureName, value); }
    }

    public Vector2 mainTextureScale
    {
        set { SetTextureScale(MainTextureName, value); }
    }

    public void SetColor(string propertyName, Color color)
    {
        INTERNAL_CALL_SetColor(this, propertyName, ref color);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SetColor(Material self, string propertyName, ref Color color);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Color GetColor(string propertyName);

    // A vector property is stored as a colour.
    public void SetVector(string propertyName, Vector4 vector)
    {
        SetColor(propertyName, new Color(vector.x, vector.y, vector.z, vector.w));
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetTexture(string propertyName, Texture texture);

    // Null when the property holds no texture.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Texture GetTexture(string propertyName);

    public void SetTextureOffset(string propertyName, Vector2 offset)
    {
        INTERNAL_CALL_SetTextureOffset(this, propertyName, ref offset);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SetTextureOffset(Material self, string propertyName, ref Vector2 offset);

    public void SetTextureScale(string propertyName, Vector2 scale)
    {
        INTERNAL_CALL_SetTextureScale(this, propertyName, ref scale);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SetTextureScale(Material self, string propertyName, ref Vector2 scale);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetFloat(string propertyName, float value);

    public extern int renderQueue
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CreateWithShader(Material self, Shader shader);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CreateWithMaterial(Material self, Material source);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void CopyPropertiesFromMaterial(Material source);
}
}
