using VeltoEngine;

namespace Glimmer
{
// A glow: the image tinted and shrunk to a quarter, blurred a few times with four taps that spread further each time,
// and blended back over a plain copy of the image.
public class BloomGlowImageEffect : ImageEffectComponent
{
    public const int kMaxIterations = 30;
    public const int kDownsample = 4;

    public TimedActionComponent owner;
    public Shader compositeShader;
    public Material compositeMaterial;
    public Shader blurShader;
    public Material blurMaterial;
    public Shader downsampleShader;
    public Material downsampleMaterial;
    public float intensity = 1.5f;
    public int iterations = 3;
    public float spread = 0.7f;
    public Color tint = new Color(1f, 1f, 1f, 1f);

    // The engine's multi-tap blit draws once for each tap and the blur adds them up, so each blur target is first
    // filled with black by the engine's clear shader.
    public const string kClearShader = "Hidden/Internal-Clear";

    readonly Vector2[] taps = new Vector2[4];
    Material clearMaterial;

    public void Init(TimedActionComponent settings)
    {
        owner = settings;
        if (compositeMaterial == null)
        {
            compositeShader = settings.glowCompositeShader;
            MaterialFor(ref compositeMaterial, compositeShader);
        }
        if (blurMaterial == null)
        {
            blurShader = settings.glowBlurShader;
            MaterialFor(ref blurMaterial, blurShader);
        }
        if (downsampleMaterial == null)
        {
            downsampleShader = settings.glowDownsampleShader;
            MaterialFor(ref downsampleMaterial, downsampleShader);
        }
        intensity = settings.glowIntensity;
        iterations = settings.glowIterations;
        spread = settings.glowSpread;
        tint = settings.glowColorFrom;
    }

    public Material GetCompositeMaterial()
    {
        return MaterialFor(ref compositeMaterial, compositeShader);
    }

    public Material GetBlurMaterial()
    {
        return MaterialFor(ref blurMaterial, blurShader);
    }

    public Material GetDownsampleMaterial()
    {
        return MaterialFor(ref downsampleMaterial, downsampleShader);
    }

    public bool CheckSupport()
    {
        if (downsampleShader == null)
        {
            DebugLog.Log("Glow: no downsample shader");
            return false;
        }
        return Supports(GetDownsampleMaterial()) && Supports(GetBlurMaterial()) && Supports(GetCompositeMaterial());
    }

    // The settings brought into their ranges and kept so.
    public void ClampSettings()
    {
        intensity = Mathf.Clamp(intensity, 0f, 10f);
        iterations = Mathf.Clamp(iterations, 0, kMaxIterations);
        spread = Mathf.Clamp(spread, 0.5f, 1f);
    }

    public static float TapOffset(int iteration, float spread)
    {
        return 0.5f + iteration * spread;
    }

    // A quarter of a side, but never below one pixel.
    public static int ReducedSide(int side)
    {
        return Mathf.Max(side / kDownsample, 1);
    }

    void ClearTarget(RenderTexture source, RenderTexture target)
    {
        if (clearMaterial == null)
        {
            Shader clear = Shader.Find(kClearShader);
            if (clear == null)
                return;
            clearMaterial = new Material(clear);
            clearMaterial.hideFlags = kRuntimeMaterialFlags;
            clearMaterial.color = new Color(0f, 0f, 0f, 0f);
        }
        Graphics.Blit(source, target, clearMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        ClampSettings();
        Material downsample = GetDownsampleMaterial();
        Material blur = GetBlurMaterial();
        Material composite = GetCompositeMaterial();
        if (downsample == null || blur == null || composite == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        int width = ReducedSide(source.width);
        int height = ReducedSide(source.height);
        RenderTexture first = RenderTexture.GetTemporary(width, height, 0);
        RenderTexture second = RenderTexture.GetTemporary(width, height, 0);

        downsample.color = new Color(tint.r, tint.g, tint.b, tint.a / 4f);
        Graphics.Blit(source, first, downsample);

        blur.color = new Color(1f, 1f, 1f, 0.25f + Mathf.Clamp01((intensity - 1f) / 4f));
        RenderTexture from = first;
        RenderTexture to = second;
        for (int i = 0; i < iterations; ++i)
        {
            float o = TapOffset(i, spread);
            taps[0] = new Vector2(o, o);
            taps[1] = new Vector2(-o, o);
            taps[2] = new Vector2(o, -o);
            taps[3] = new Vector2(-o, -o);
            ClearTarget(from, to);
            Graphics.BlitMultiTap(from, to, blur, taps);
            RenderTexture swap = from;
            from = to;
            to = swap;
        }

        Graphics.Blit(source, destination);
        composite.color = new Color(1f, 1f, 1f, Mathf.Clamp01(intensity));
        Graphics.Blit(from, destination, composite);

        RenderTexture.ReleaseTemporary(first);
        RenderTexture.ReleaseTemporary(second);
    }
}
}
