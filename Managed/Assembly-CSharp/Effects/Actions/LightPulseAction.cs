using VeltoEngine;

namespace Glimmer
{
// Switches a light on inside the time window, its intensity and range from curves or constants, and off outside it.
public class LightPulseAction : TimedAction
{
    public const int kCurveMode = 1;

    public LightPulseAction(TimedActionComponent owner) : base(TimedActionKind.Light, owner)
    {
    }

    public override void Initialize()
    {
        if (owner.actionLight == null)
        {
            DebugLog.LogWarning("Timed action " + owner.name + ": no light to pulse");
            return;
        }
        elapsed = 0f;
        owner.actionLight.gameObject.SetActive(false);
    }

    public override void Update(float deltaTime)
    {
        Light light = owner.actionLight;
        if (light == null)
            return;
        Tick(deltaTime);
        if (InsideWindow)
        {
            light.gameObject.SetActive(true);
            float sinceStart = elapsed - owner.startTime;
            light.intensity = CurveOr(owner.lightIntensityMode == kCurveMode, owner.lightIntensityCurve, sinceStart,
                                      owner.lightIntensity);
            light.range = CurveOr(owner.lightRangeMode == kCurveMode, owner.lightRangeCurve, sinceStart,
                                  owner.lightRange);
        }
        else if (HasEnded)
        {
            light.gameObject.SetActive(false);
        }
    }

    public override void Reset()
    {
        if (owner.actionLight == null)
            return;
        owner.actionLight.gameObject.SetActive(false);
        elapsed = 0f;
        stopped = false;
    }
}
}
