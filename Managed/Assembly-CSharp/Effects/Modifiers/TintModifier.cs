using VeltoEngine;

namespace Glimmer
{
// Blends the node's colour through its keys over one period, once, repeated, or back and forth. A negative period
// takes the node's lifetime.
public class TintModifier : NodeModifier
{
    public const int kOnce = 0;
    public const int kRepeat = 1;

    public Color[] keys;
    public Color[] savedKeys;
    public float period;
    public int loopMode;
    public float elapsed;
    public bool periodFromLifetime;

    public TintModifier(Color[] keys, float period, int loopMode, ParticleNode node) : base(node, ModifierKind.Tint)
    {
        this.keys = keys;
        savedKeys = new Color[keys.Length];
        System.Array.Copy(keys, savedKeys, keys.Length);
        this.period = period;
        this.loopMode = loopMode;
        periodFromLifetime = period < 0f;
    }

    public override void Reset()
    {
        elapsed = 0f;
        System.Array.Copy(savedKeys, keys, keys.Length);
    }

    public override void Update(float deltaTime)
    {
        int n = keys.Length;
        elapsed += deltaTime;
        if (periodFromLifetime)
            period = node.lifetime;
        if (period <= 0f || n < 2)
            return;
        if (elapsed > period)
        {
            if (loopMode == kOnce)
                return;
            if (loopMode != kRepeat)
                ReverseKeys();
            elapsed -= period;
            return;
        }
        int i = (int)(float)((n - 1) * (float)(elapsed / period));
        if (i >= n - 1)
            i = n - 2;
        float segment = period / (n - 1);
        float t = (elapsed - segment * i) / segment;
        node.color = Color.Lerp(keys[i], keys[i + 1], t);
    }

    // Swaps in place; the keys of a pass are the only ones that change order.
    void ReverseKeys()
    {
        int n = keys.Length;
        for (int i = 0; i < n / 2; ++i)
        {
            Color swap = keys[i];
            keys[i] = keys[n - 1 - i];
            keys[n - 1 - i] = swap;
        }
    }
}
}
