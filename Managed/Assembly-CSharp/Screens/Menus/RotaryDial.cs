using VeltoEngine;

// A knob turned by dragging around it: it rotates about its z axis with the finger, tells a target each whole step
// it turns (with a tick), and snaps to the step grid when let go.
public class RotaryDial : MonoBehaviour
{
    public const string StepMessage = "OnDialStep";

    public GameObject target;
    public string stepMessage = StepMessage;
    public AudioClip tickClip;
    public float stepAngle = 25f;
    [System.NonSerialized] public Vector2 lastPointer = Vector2.zero;
    [System.NonSerialized] public float accumulated;
    [System.NonSerialized] public float restAngle;
    public float sensitivity = 0.3f;
    [System.NonSerialized] public bool firstDrag = true;

    float ZAngle
    {
        get { return transform.localEulerAngles.z; }
    }

    void Start()
    {
        restAngle = Mathf.Round(ZAngle);
    }

    void OnWidgetDrag(Vector2 delta)
    {
        OnDrag(delta);
    }

    void OnWidgetPress(bool isPressed)
    {
        if (!isPressed)
            SnapToStep();
    }

    public void OnDrag(Vector2 delta)
    {
        float amount = ScaleDrag(delta.magnitude) * Direction(Input.mousePosition);
        accumulated += amount;
        Vector3 angles = transform.localEulerAngles;
        transform.localEulerAngles = new Vector3(angles.x, angles.y, (angles.z + amount) % 360f);
        if (Mathf.Abs(accumulated) > stepAngle)
            NotifyStep();
    }

    // The first drag of a touch carries the toolkit's drag threshold; it is cut to half a step.
    float ScaleDrag(float length)
    {
        if (firstDrag && length > stepAngle / 2f)
        {
            length = stepAngle / 2f;
            firstDrag = false;
        }
        return length * sensitivity;
    }

    // +1 for a counter-clockwise movement around the knob's centre, -1 for a clockwise one.
    public float Direction(Vector3 pointer)
    {
        Vector3 local = PointerInKnobSpace(pointer);
        float result = 1f;
        if (lastPointer != Vector2.zero)
        {
            float dx = lastPointer.x - pointer.x;
            float dy = lastPointer.y - pointer.y;
            if (dx != 0f)
                result = (dx > 0f && local.y < 0f) || (dx < 0f && local.y > 0f) ? -1f : 1f;
            else
                result = (dy >= 0f && local.x > 0f) || (dy < 0f && local.x < 0f) ? -1f : 1f;
        }
        lastPointer = new Vector2(pointer.x, pointer.y);
        return result;
    }

    Vector3 PointerInKnobSpace(Vector3 pointer)
    {
        Camera eye = UICamera.FindForLayer(gameObject.layer) != null ? UICamera.FindForLayer(gameObject.layer).camera
                                                                     : Camera.main;
        if (eye == null)
            return Vector3.zero;
        Vector3 world = eye.ScreenToWorldPoint(pointer);
        Quaternion turned = transform.localRotation;
        transform.localRotation = Quaternion.identity;
        Vector3 local = transform.InverseTransformPoint(world);
        transform.localRotation = turned;
        return local;
    }

    void NotifyStep()
    {
        if (target != null)
            target.SendMessage(stepMessage, -accumulated, SendMessageOptions.DontRequireReceiver);
        if (tickClip != null)
            GameSoundManager.Instance.PlayEffect(tickClip);
        accumulated = Mathf.Sign(accumulated) * (Mathf.Abs(accumulated) - stepAngle);
        restAngle = Mathf.Round(ZAngle);
    }

    public void SnapToStep()
    {
        float z = Mathf.Round(ZAngle);
        float snapped = (Mathf.Round(z / stepAngle) * stepAngle) % 360f;
        if (z != snapped)
        {
            transform.localEulerAngles = new Vector3(0f, 0f, snapped);
            accumulated = snapped - z;
            if (MovedFarEnough(z))
                NotifyStep();
            accumulated = 0f;
            restAngle = Mathf.Round(ZAngle);
        }
        firstDrag = true;
    }

    bool MovedFarEnough(float z)
    {
        DebugLog.Log("dial at " + z + " from " + restAngle);
        return Mathf.Abs(Mathf.Abs(z) - Mathf.Abs(restAngle)) >= 0.9f * stepAngle;
    }
}
