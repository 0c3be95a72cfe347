using VeltoEngine;

namespace Glimmer
{
// One timed action of an effect, on the action's own clock: it starts once `elapsed` passes the owner's start time
// and, where it lasts, ends after its end time. Stop freezes it until the next Reset.
public class TimedAction
{
    public TimedActionComponent owner;
    public TimedActionKind kind;
    public float elapsed;
    public bool stopped;

    public TimedAction(TimedActionKind kind, TimedActionComponent owner)
    {
        this.kind = kind;
        this.owner = owner;
    }

    public virtual void Stop()
    {
        stopped = true;
    }

    public virtual void Reset()
    {
    }

    public virtual void Update(float deltaTime)
    {
    }

    public virtual void Initialize()
    {
    }

    protected void Tick(float deltaTime)
    {
        if (!stopped)
            elapsed += deltaTime;
    }

    protected bool HasStarted
    {
        get { return elapsed > owner.startTime; }
    }

    protected bool InsideWindow
    {
        get { return owner.startTime < elapsed && elapsed <= owner.endTime; }
    }

    protected bool HasEnded
    {
        get { return elapsed > owner.endTime; }
    }

    // The curve's value at `time`, or `constant` when the curve is not used or has no keys.
    protected static float CurveOr(bool useCurve, AnimationCurve curve, float time, float constant)
    {
        return useCurve && TimedActionComponent.HasKeys(curve) ? curve.Evaluate(time) : constant;
    }

    // The first camera, in the engine's order, whose culling mask holds the layer of the owner's object.
    protected Camera FindLayerCamera()
    {
        int layerBit = 1 << owner.gameObject.layer;
        Object[] cameras = Object.FindSceneObjectsOfType(typeof(Camera));
        for (int i = 0; i < cameras.Length; ++i)
        {
            Camera camera = cameras[i] as Camera;
            if (camera != null && (camera.cullingMask & layerBit) != 0)
                return camera;
        }
        DebugLog.LogError("Timed action " + owner.name + ": no camera renders layer " + owner.gameObject.layer);
        return null;
    }

    // The camera's component of that type, added when it has none, switched off.
    protected static T AttachTo<T>(Camera camera) where T : MonoBehaviour
    {
        if (camera == null)
            return null;
        T effect = camera.gameObject.GetComponent<T>();
        if (effect == null)
            effect = camera.gameObject.AddComponent<T>();
        effect.enabled = false;
        return effect;
    }
}
}
