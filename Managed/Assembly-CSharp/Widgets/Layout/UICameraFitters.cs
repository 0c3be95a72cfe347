using VeltoEngine;

// Keeps an orthographic interface camera at one world unit a screen pixel (times the world scale of its object).
public class UIPixelCamera : MonoBehaviour
{
    [System.NonSerialized] Camera fittedCamera;
    [System.NonSerialized] Transform ownTransform;

    void Start()
    {
        fittedCamera = GetComponent<Camera>();
        ownTransform = transform;
        if (fittedCamera != null)
            fittedCamera.orthographic = true;
    }

    // After everything moved, before the frame is drawn.
    void LateUpdate()
    {
        if (fittedCamera == null)
            return;
        Rect viewport = fittedCamera.rect;
        float screenHeight = Screen.height;
        float pixelHeight = (viewport.y + viewport.height) * screenHeight - viewport.y * screenHeight;
        float size = pixelHeight * 0.5f * ownTransform.lossyScale.y;
        if (!Mathf.Approximately(fittedCamera.orthographicSize, size))
            fittedCamera.orthographicSize = size;
    }
}

// Confines its camera's output to the screen area between two markers as another camera sees them.
public class UIViewportCamera : MonoBehaviour
{
    public Camera sourceCamera;
    public Transform cornerTopLeft;
    public Transform cornerBottomRight;
    public float sizeAtFullHeight = 1f;
    [System.NonSerialized] Camera ownCamera;

    void Start()
    {
        ownCamera = GetComponent<Camera>();
        if (sourceCamera == null)
            sourceCamera = Camera.main;
    }

    void LateUpdate()
    {
        if (cornerTopLeft == null || cornerBottomRight == null || ownCamera == null || sourceCamera == null)
            return;
        Vector3 a = sourceCamera.WorldToScreenPoint(cornerTopLeft.position);
        Vector3 b = sourceCamera.WorldToScreenPoint(cornerBottomRight.position);
        float width = Screen.width;
        float height = Screen.height;
        var area = new Rect(a.x / width, b.y / height, (b.x - a.x) / width, (a.y - b.y) / height);
        if (ownCamera.rect != area)
            ownCamera.rect = area;
        float size = sizeAtFullHeight * area.height;
        if (ownCamera.orthographicSize != size)
            ownCamera.orthographicSize = size;
    }
}

// Turns its object about the vertical axis by where it sits on the screen: -maxYawDegrees at the left edge, 0 in
// the middle, +maxYawDegrees at the right.
public class UIScreenYaw : MonoBehaviour
{
    public Camera yawCamera;
    public int timedOrder;
    public float maxYawDegrees = 20f;
    [System.NonSerialized] Transform ownTransform;

    void Start()
    {
        if (yawCamera == null)
            yawCamera = UIKitTools.FindCameraForLayer(gameObject.layer);
        ownTransform = transform;
        UpdateManager.RegisterTimed(this, timedOrder, Turn);
    }

    void Turn(float delta)
    {
        if (yawCamera == null)
            return;
        Vector3 viewport = yawCamera.WorldToViewportPoint(ownTransform.position);
        ownTransform.localRotation = Quaternion.Euler(0f, (viewport.x * 2f - 1f) * maxYawDegrees, 0f);
    }

    void OnDisable()
    {
        transform.localRotation = Quaternion.identity;
    }
}

// Tilts its object against its sideways movement; the tilt springs back to upright on the real-time clock.
public class UISwayTilt : MonoBehaviour
{
    const float kSpringStrength = 20f;

    public int timedOrder;
    public float swayStrength = 30f;
    [System.NonSerialized] Transform ownTransform;
    [System.NonSerialized] Vector3 lastPosition;
    [System.NonSerialized] float angle;
    [System.NonSerialized] bool firstFrame = true;

    void Start()
    {
        UpdateManager.RegisterTimed(this, timedOrder, Sway);
    }

    // A jump made while off is no movement.
    void OnEnable()
    {
        firstFrame = true;
    }

    void Sway(float delta)
    {
        if (firstFrame)
        {
            firstFrame = false;
            ownTransform = transform;
            lastPosition = ownTransform.position;
        }
        Vector3 position = ownTransform.position;
        Vector3 movement = position - lastPosition;
        lastPosition = position;
        angle += movement.x * swayStrength;
        angle = UIKitMath.SpringLerp(angle, 0f, kSpringStrength, delta);
        ownTransform.localRotation = Quaternion.Euler(0f, 0f, -angle);
    }
}
