using VeltoEngine;

namespace Glimmer
{
// A timed action that runs a full-screen effect on the camera that renders the action's layer: the effect is switched
// on and fed inside the time window and switched off after it. One that the device cannot run switches its own
// component off at its first update. Without a camera there is nothing to run, and the action does nothing.
public abstract class ImageEffectAction : TimedAction
{
    public Camera camera;
    public bool supported = true;

    protected ImageEffectAction(TimedActionKind kind, TimedActionComponent owner) : base(kind, owner)
    {
    }

    protected abstract ImageEffectComponent Effect { get; }

    protected abstract void Attach();

    protected abstract bool CheckSupport();

    // Gives the effect this frame's values; only called inside the window.
    protected abstract void Feed();

    public override void Initialize()
    {
        camera = FindLayerCamera();
        Attach();
        elapsed = 0f;
        if (Effect == null)
            return;
        supported = CheckSupport();
        if (!supported)
            DebugLog.LogWarning("Timed action " + owner.name + ": its image effect cannot run here");
    }

    public override void Update(float deltaTime)
    {
        if (!supported)
        {
            owner.enabled = false;
            return;
        }
        Tick(deltaTime);
        ImageEffectComponent effect = Effect;
        if (effect == null)
            return;
        if (InsideWindow)
        {
            Feed();
            effect.enabled = true;
        }
        else if (HasEnded)
        {
            effect.enabled = false;
        }
    }

    public override void Reset()
    {
        if (Effect != null)
            Effect.enabled = false;
        elapsed = 0f;
        stopped = false;
    }
}
}
