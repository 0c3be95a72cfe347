using System;
using VeltoEngine;

namespace Glimmer
{
// A damped spring on one local property of a transform: its position, Euler angles or scale, set to the spring's value
// or added to the property. Impulses push the value away from its rest and every update pulls it back, per update and
// not per second, until it settles. Impulses can fade in over a ramp of game time. Main thread only.
public class TransformMotion
{
    public const int kSetPosition = 0;
    public const int kAddPosition = 1;
    public const int kSetAngles = 2;
    public const int kAddAngles = 3;
    public const int kSetScale = 4;
    public const int kAddScale = 5;
    const float kLimit = 10000f;

    public Action action;
    public Transform target;
    public int mode;
    public Vector3 value;
    public int boundMode;
    public Vector3 velocity = Vector3.zero;
    public Vector3 rest;
    public Vector3 stiffness = new Vector3(0.5f, 0.5f, 0.5f);
    public Vector3 damping = new Vector3(0.75f, 0.75f, 0.75f);
    public float weight = 1f;
    public float rampEnd;
    public float rampDuration;
    public float maxSpeed = kLimit;
    public float restThreshold = 1e-7f;
    public Vector3 maxValue = new Vector3(kLimit, kLimit, kLimit);
    public Vector3 minValue = new Vector3(-kLimit, -kLimit, -kLimit);
    public bool atRest;

    public TransformMotion(Transform target, int mode)
    {
        this.target = target;
        this.mode = mode;
        Bind();
    }

    public bool AtRest
    {
        get { return atRest; }
        set { atRest = value; }
    }

    public void Retarget(Transform target)
    {
        this.target = target;
        Bind();
    }

    // Reads the property of the mode as the value and the rest, and binds the operation that writes it back. A mode
    // outside 0 to 5 binds nothing, and a missing target is read as zero.
    public void Bind()
    {
        action = null;
        value = Vector3.zero;
        switch (mode)
        {
        case kSetPosition:
        case kAddPosition:
            if (target != null)
                value = target.localPosition;
            action = mode == kSetPosition ? (Action)SetPosition : AddPosition;
            break;
        case kSetAngles:
        case kAddAngles:
            if (target != null)
                value = target.localEulerAngles;
            action = mode == kSetAngles ? (Action)SetAngles : AddAngles;
            break;
        case kSetScale:
        case kAddScale:
            if (target != null)
                value = target.localScale;
            action = mode == kSetScale ? (Action)SetScale : AddScale;
            break;
        }
        boundMode = mode;
        rest = value;
    }

    public void Update()
    {
        float now = Time.time;
        if (rampEnd <= now)
            weight = 1f;
        else
            weight = Mathf.Clamp(1f - (rampEnd - now) / rampDuration, 0f, 1f);
        if (mode != boundMode)
            Bind();
        if (action != null)
            action();
    }

    public void Impulse(Vector3 push)
    {
        velocity += push * weight;
        velocity = Vector3.ClampMagnitude(velocity, maxSpeed);
        Advance();
        atRest = false;
    }

    public void Impulse(float x, float y, float z)
    {
        Impulse(new Vector3(x, y, z));
    }

    public void Ramp(float seconds)
    {
        rampDuration = seconds;
        rampEnd = Time.time + seconds;
        weight = 0f;
    }

    public void Freeze()
    {
        velocity = Vector3.zero;
    }

    void Step()
    {
        if (value == rest)
        {
            atRest = true;
            return;
        }
        velocity += Vector3.Scale(rest - value, stiffness);
        velocity = Vector3.Scale(velocity, damping);
        velocity = Vector3.ClampMagnitude(velocity, maxSpeed);
        Advance();
    }

    // Settles when the velocity is below the threshold, else moves the value within its bounds.
    void Advance()
    {
        if (velocity.sqrMagnitude <= restThreshold * restThreshold)
        {
            velocity = Vector3.zero;
            value = rest;
            atRest = true;
            return;
        }
        value += velocity;
        value = new Vector3(Mathf.Clamp(value.x, minValue.x, maxValue.x), Mathf.Clamp(value.y, minValue.y, maxValue.y),
                            Mathf.Clamp(value.z, minValue.z, maxValue.z));
    }

    void SetPosition()
    {
        Step();
        if (target != null)
            target.localPosition = value;
    }

    void AddPosition()
    {
        Step();
        if (target != null)
            target.localPosition = target.localPosition + value;
    }

    void SetAngles()
    {
        Step();
        if (target != null)
            target.localEulerAngles = value;
    }

    void AddAngles()
    {
        Step();
        if (target != null)
            target.localEulerAngles = target.localEulerAngles + value;
    }

    void SetScale()
    {
        Step();
        if (target != null)
            target.localScale = value;
    }

    void AddScale()
    {
        Step();
        if (target != null)
            target.localScale = target.localScale + value;
    }
}
}
