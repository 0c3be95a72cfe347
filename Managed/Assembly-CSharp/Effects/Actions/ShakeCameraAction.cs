using VeltoEngine;

namespace Glimmer
{
// Shakes the camera that renders the action's layer once the start time has passed: the camera's tremor takes this
// action's settings and one push, and keeps shaking with noise when the settings ask for it. One tremor serves one
// shake at a time; a shake that finds it busy with another effect's does not start.
public class ShakeCameraAction : TimedAction
{
    public Camera camera;
    public CameraTremor effect;
    public bool fired;

    public ShakeCameraAction(TimedActionComponent owner) : base(TimedActionKind.CameraShake, owner)
    {
    }

    public override void Initialize()
    {
        camera = FindLayerCamera();
        effect = AttachTo<CameraTremor>(camera);
        if (effect != null && (effect.positionMotion == null || effect.angleMotion == null))
            effect.Init();
        elapsed = 0f;
    }

    public override void Update(float deltaTime)
    {
        Tick(deltaTime);
        if (effect == null || fired || !HasStarted)
            return;
        fired = true;
        effect.Setup(owner);
        effect.positionMotion.Impulse(owner.shakePositionPush);
        effect.angleMotion.Impulse(owner.shakeRotationPush);
        effect.enabled = true;
        effect.active = true;
    }

    public override void Reset()
    {
        if (effect == null)
        {
            elapsed = 0f;
            fired = false;
            stopped = false;
            return;
        }
        TimedActionComponent busyWith = effect.GetOwner();
        if (effect.enabled && busyWith != null && busyWith != owner)
        {
            DebugLog.Log("Timed action " + owner.name + ": the camera is already shaking for " + busyWith.name);
            fired = true;
            return;
        }
        elapsed = 0f;
        fired = false;
        stopped = false;
        effect.active = false;
    }
}
}
