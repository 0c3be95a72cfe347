using VeltoEngine;

namespace Glimmer
{
// Shakes the camera it sits on for the shake action of an effect: two damped springs, on the local position and on
// the local Euler angles, stepped every frame while the component is on, which switches itself off once both have
// settled. A continuous shake adds noise-driven pushes with a strength that runs down by about one a second. The
// springs work in local space, so a camera under a moving parent follows it while it shakes. Main thread only.
public class CameraTremor : MonoBehaviour
{
    public const float kRestThreshold = 0.00001f;
    const float kStrengthDecay = 0.0166f * 60f;
    const float kKickChance = 0.3f;
    const float kKickShare = 0.35f;

    public TransformMotion positionMotion;
    public TransformMotion angleMotion;
    public TimedActionComponent owner;
    public float elapsed;
    public bool active;
    public float strength;

    public void Init()
    {
        positionMotion = new TransformMotion(transform, 0);
        positionMotion.restThreshold = kRestThreshold;
        angleMotion = new TransformMotion(transform, 2);
        angleMotion.restThreshold = kRestThreshold;
    }

    // Takes the shake's settings. While the springs still move, their rest poses are kept: the camera is displaced
    // now, and taking that as rest would leave it there for good.
    public void Setup(TimedActionComponent settings)
    {
        owner = settings;
        float ps = settings.shakePositionStiffness;
        float pd = 1f - settings.shakePositionDamping;
        positionMotion.stiffness = new Vector3(ps, ps, ps);
        positionMotion.damping = new Vector3(pd, pd, pd);
        float rs = settings.shakeRotationStiffness;
        float rd = 1f - settings.shakeRotationDamping;
        angleMotion.stiffness = new Vector3(rs, rs, rs);
        angleMotion.damping = new Vector3(rd, rd, rd);
        elapsed = 0f;
        if (!enabled || IsSettled())
        {
            positionMotion.Bind();
            angleMotion.Bind();
        }
        strength = settings.shakeStrength;
    }

    public TimedActionComponent GetOwner()
    {
        return owner;
    }

    public bool IsSettled()
    {
        return positionMotion.AtRest && angleMotion.AtRest;
    }

    public void Disable()
    {
        enabled = false;
    }

    void Update()
    {
        if (positionMotion == null || angleMotion == null)
            return;
        ShakeOn();
        if (IsSettled())
        {
            Disable();
        }
        else
        {
            positionMotion.Update();
            angleMotion.Update();
        }
    }

    void ShakeOn()
    {
        if (owner == null || !owner.shakeContinuous || !(strength > 0f) || !active)
            return;
        float dt = Time.deltaTime;
        elapsed += dt;
        strength -= kStrengthDecay * dt;
        float amplitude = owner.shakeAmplitude;
        if (owner.shakeUseCurve != 0)
        {
            if (!TimedActionComponent.HasKeys(owner.shakeCurve))
                return;
            amplitude = owner.shakeCurve.Evaluate(elapsed);
        }
        Vector3 noise = NoiseSampler.NoiseDelta(1f);
        float weight = Mathf.Min(strength, 1f);
        Vector3 push = new Vector3(noise.x * amplitude, 0f, noise.z * amplitude) * weight;
        float kick = 0f;
        if (Random.value < kKickChance)
        {
            kick = Random.Range(0f, amplitude * kKickShare) * weight;
            if (positionMotion.rest.y <= positionMotion.value.y)
                kick = -kick;
        }
        positionMotion.Impulse(push);
        angleMotion.Impulse(new Vector3(0f, 0f, -2f * push.x) * owner.shakeRollFactor);
        positionMotion.Impulse(new Vector3(0f, kick, 0f));
    }
}
}
