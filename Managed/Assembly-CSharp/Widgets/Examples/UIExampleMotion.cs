using VeltoEngine;

// Followers that lag behind their parent's position or rotation, stepped by the toolkit's update manager in their
// order, on the frame clock or (ignoring the time scale) on real time.
public class UITrailPosition : MonoBehaviour
{
    public int updateOrder;
    public Vector3 speed = new Vector3(10f, 10f, 10f);
    public bool ignoreTimeScale;

    Transform cachedTransform;
    Vector3 relativeOffset;
    Vector3 currentPosition;

    protected virtual void Start()
    {
        cachedTransform = transform;
        relativeOffset = cachedTransform.localPosition;
        if (ignoreTimeScale)
            UpdateManager.RegisterTimed(this, updateOrder, Step);
        else
            UpdateManager.RegisterLateUpdate(this, updateOrder, Step);
    }

    protected virtual void OnEnable()
    {
        cachedTransform = transform;
        currentPosition = cachedTransform.position;
    }

    void Step(float delta)
    {
        Transform parent = cachedTransform.parent;
        if (parent == null)
            return;
        Vector3 target = parent.position + parent.rotation * relativeOffset;
        currentPosition.x = Mathf.Lerp(currentPosition.x, target.x, Mathf.Clamp01(delta * speed.x));
        currentPosition.y = Mathf.Lerp(currentPosition.y, target.y, Mathf.Clamp01(delta * speed.y));
        currentPosition.z = Mathf.Lerp(currentPosition.z, target.z, Mathf.Clamp01(delta * speed.z));
        cachedTransform.position = currentPosition;
    }
}

public class UITrailRotation : MonoBehaviour
{
    public int updateOrder;
    public float speed = 10f;
    public bool ignoreTimeScale;

    Transform cachedTransform;
    Quaternion relativeRotation = Quaternion.identity;
    Quaternion currentRotation = Quaternion.identity;

    protected virtual void Start()
    {
        cachedTransform = transform;
        relativeRotation = cachedTransform.localRotation;
        currentRotation = cachedTransform.rotation;
        if (ignoreTimeScale)
            UpdateManager.RegisterTimed(this, updateOrder, Step);
        else
            UpdateManager.RegisterLateUpdate(this, updateOrder, Step);
    }

    void Step(float delta)
    {
        Transform parent = cachedTransform.parent;
        if (parent == null)
            return;
        currentRotation = Quaternion.Slerp(currentRotation, parent.rotation * relativeRotation, delta * speed);
        cachedTransform.rotation = currentRotation;
    }
}

// Turns smoothly to look at a target.
public class UISmoothFacing : MonoBehaviour
{
    const float kCloseEnough = 0.001f;

    public Transform target;
    public float speed = 8f;

    Transform cachedTransform;

    protected virtual void Start()
    {
        cachedTransform = transform;
    }

    protected virtual void LateUpdate()
    {
        if (target == null || cachedTransform == null)
            return;
        Vector3 d = target.position - cachedTransform.position;
        if (d.magnitude > kCloseEnough)
            cachedTransform.rotation = Quaternion.Slerp(cachedTransform.rotation, Quaternion.LookRotation(d),
                                                        Mathf.Clamp01(speed * Time.deltaTime));
    }
}

// Tilts its object a few degrees towards the pointer, on real time.
public class UIPointerTilt : RealTimeBehaviour
{
    const float kSmallestRange = 0.1f;
    const float kTiltSpeed = 5f;

    public Vector2 degrees = new Vector2(5f, 3f);
    public float range = 1f;

    Transform cachedTransform;
    Quaternion startRotation = Quaternion.identity;
    Vector2 currentTilt = Vector2.zero;

    protected virtual void Start()
    {
        cachedTransform = transform;
        startRotation = cachedTransform.localRotation;
    }

    protected virtual void Update()
    {
        float delta = UpdateRealTimeDelta();
        Vector3 pointer = Input.mousePosition;
        float w = Screen.width * 0.5f;
        float h = Screen.height * 0.5f;
        if (range < kSmallestRange)
            range = kSmallestRange;
        float x = Mathf.Clamp((pointer.x - w) / w / range, -1f, 1f);
        float y = Mathf.Clamp((pointer.y - h) / h / range, -1f, 1f);
        currentTilt = Vector2.Lerp(currentTilt, new Vector2(x, y), delta * kTiltSpeed);
        cachedTransform.localRotation =
            startRotation * Quaternion.Euler(-currentTilt.y * degrees.y, currentTilt.x * degrees.x, 0f);
    }
}

// Spins at a number of turns a second about each axis; with a rigid body, through the physics step.
public class UIConstantSpin : MonoBehaviour
{
    public Vector3 rotationsPerSecond = new Vector3(0f, 0.1f, 0f);

    Rigidbody body;
    Transform cachedTransform;

    protected virtual void Start()
    {
        cachedTransform = transform;
        body = GetComponent<Rigidbody>();
    }

    protected virtual void Update()
    {
        if (body == null && cachedTransform != null)
            Turn(Time.deltaTime);
    }

    protected virtual void FixedUpdate()
    {
        if (body != null)
            Turn(Time.deltaTime);
    }

    void Turn(float t)
    {
        Quaternion q = Quaternion.Euler(rotationsPerSecond * (t * 360f));
        if (body == null)
            cachedTransform.rotation = cachedTransform.rotation * q;
        else
            body.MoveRotation(body.rotation * q);
    }
}

// A drag sideways turns the target about its vertical axis; the drag is never a click.
public class UIDragTurn : MonoBehaviour
{
    public Transform target;
    public float speed = 1f;

    Transform cachedTransform;

    protected virtual void Start()
    {
        cachedTransform = transform;
    }

    protected virtual void OnWidgetDrag(Vector2 delta)
    {
        if (UICamera.activePointer != null)
            UICamera.activePointer.clickMode = UIClickMode.Suppressed;
        Transform turned = target != null ? target : cachedTransform != null ? cachedTransform : transform;
        turned.localRotation = Quaternion.Euler(0f, -0.5f * delta.x * speed, 0f) * turned.localRotation;
    }
}
