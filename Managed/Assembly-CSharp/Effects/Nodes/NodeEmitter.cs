using VeltoEngine;

namespace Glimmer
{
// The emission state of one layer: how many nodes start this frame (by a rate over timed loops, by the distance the
// anchor moved, or by a curve of the cumulative count), where each starts and in which direction it flies. It reads
// the layer's settings every time and owns no nodes. Counts are kept in float fields and products are narrowed to
// float before they are truncated, so that a count on a whole-number boundary comes out the same every run.
public partial class NodeEmitter
{
    public const int kByRate = 0;
    public const int kByDistance = 1;
    public const int kByCurve = 2;
    public const int kFixedDirection = 0;
    public const int kConeSpread = 1;
    public const int kAwayFromCentre = 2;
    public const int kAwayFromAxis = 3;
    const float kHaltedTime = 999999f;
    const float kCurveIdleSeconds = 1f;
    const float kDegreesToRadians = 0.0174532924f;

    public ParticleLayer layer;
    public float elapsed;
    public float delayElapsed;
    public bool skipDelay = true;
    public float loopsLeft;
    public bool curveDone;
    public Vector3 lastEmitPosition;
    public int emittedInLoop;
    public float idleTime;
    // A setting that cannot work is reported once, not every frame.
    bool reportedMissingCurve;

    public NodeEmitter(ParticleLayer layer)
    {
        this.layer = layer;
        skipDelay = true;
        loopsLeft = layer.loopCount;
        lastEmitPosition = layer.anchor != null ? layer.anchor.position : Vector3.zero;
    }

    public void Rearm()
    {
        elapsed = 0f;
        delayElapsed = 0f;
        skipDelay = true;
        loopsLeft = layer.loopCount;
        emittedInLoop = 0;
        curveDone = false;
        idleTime = 0f;
    }

    public void Halt()
    {
        loopsLeft = 0f;
        elapsed = kHaltedTime;
    }

    public int EmitCount(float deltaTime)
    {
        switch (layer.emissionMode)
        {
        case kByRate:
            return CountByRate(deltaTime);
        case kByCurve:
            return CountByCurve(deltaTime);
        default:
            return CountByDistance();
        }
    }

    public int CountByRate(float deltaTime)
    {
        int draw = Random.Range(0, 100);
        if (layer.emissionChance < draw)
            return 0;
        delayElapsed += deltaTime;
        if (delayElapsed < layer.loopDelay && !skipDelay)
            return 0;
        elapsed += deltaTime;
        if (elapsed >= layer.loopSeconds)
        {
            if (loopsLeft > 0f)
                loopsLeft -= 1f;
            emittedInLoop = 0;
            elapsed = 0f;
            delayElapsed = 0f;
            skipDelay = false;
        }
        if (loopsLeft == 0f || layer.idleCount == 0)
            return 0;
        int n = (int)(float)(elapsed * layer.nodesPerSecond) - emittedInLoop;
        if (n > layer.idleCount)
            n = layer.idleCount;
        if (n <= 0)
            return 0;
        emittedInLoop += n;
        return n;
    }

    public int CountByCurve(float deltaTime)
    {
        AnimationCurve curve = layer.emissionCurve;
        if (!EffectMath.HasCurve(curve))
        {
            if (!reportedMissingCurve)
                DebugLog.LogWarning("Layer " + layer.name + " emits by a curve but has none");
            reportedMissingCurve = true;
            return 0;
        }
        elapsed += deltaTime;
        float total = curve.Evaluate(elapsed);
        int n = (int)total - emittedInLoop;
        if (n > layer.idleCount)
            n = layer.idleCount;
        if (n < 0)
            n = 0;
        emittedInLoop += n;
        if (n == 0)
        {
            idleTime += deltaTime;
            if (idleTime > kCurveIdleSeconds)
                curveDone = true;
        }
        else
        {
            idleTime = 0f;
        }
        return curveDone ? 0 : n;
    }

    public int CountByDistance()
    {
        Vector3 anchorPosition = layer.anchor.position;
        if ((anchorPosition - lastEmitPosition).magnitude >= layer.distanceStep)
        {
            lastEmitPosition = anchorPosition;
            return 1;
        }
        return 0;
    }
}
}
