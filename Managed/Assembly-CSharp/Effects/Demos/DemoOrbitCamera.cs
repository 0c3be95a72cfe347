using VeltoEngine;

namespace Glimmer
{
// A camera that orbits a target under the mouse: drag with the left button to turn, with the middle button to pan,
// with the middle button and left Alt and Control held to zoom, and the wheel zooms too. Clicks left of the demo
// panel's edge, and every input while the companion spinner turns the camera, are ignored.
public class DemoOrbitCamera : MonoBehaviour
{
    public const float kPanelEdge = 120f;
    public const int kLeftButton = 0;
    public const int kMiddleButton = 2;
    public const string kTargetName = "Orbit target";

    public Transform target;
    public Behaviour companion;
    public Vector3 targetOffset;
    public float distance = 5f;
    public float maxDistance = 20f;
    public float minDistance = 0.6f;
    public float xSpeed = 200f;
    public float ySpeed = 200f;
    public int yMinLimit = -80;
    public int yMaxLimit = 80;
    public int zoomRate = 40;
    public float panSpeed = 0.3f;
    public float zoomDampening = 5f;
    public float xDeg;
    public float yDeg;
    public float currentDistance;
    public float desiredDistance;
    public Quaternion currentRotation;
    public Quaternion desiredRotation;
    public Quaternion rotation;
    public Vector3 position;

    void Start()
    {
        Init();
        companion = GetComponent<DemoSpinner>();
    }

    void OnEnable()
    {
        Init();
    }

    public void Init()
    {
        if (target == null)
        {
            GameObject centre = new GameObject(kTargetName);
            centre.transform.position = transform.position + transform.forward * distance;
            target = centre.transform;
        }
        distance = Vector3.Distance(transform.position, target.position);
        currentDistance = distance;
        desiredDistance = distance;
        position = transform.position;
        rotation = transform.rotation;
        currentRotation = transform.rotation;
        desiredRotation = transform.rotation;
        xDeg = Vector3.Angle(Vector3.right, transform.right);
        yDeg = Vector3.Angle(Vector3.up, transform.up);
    }

    void LateUpdate()
    {
        if ((companion != null && companion.enabled) || Input.mousePosition.x < kPanelEdge || target == null)
            return;
        float dt = Time.deltaTime;
        float mouseX = Input.GetAxis("Mouse X");
        float mouseY = Input.GetAxis("Mouse Y");
        if (Input.GetMouseButton(kMiddleButton) && Input.GetKey(KeyCode.LeftAlt) && Input.GetKey(KeyCode.LeftControl))
        {
            desiredDistance -= mouseY * dt * zoomRate * 0.125f * Mathf.Abs(desiredDistance);
        }
        else if (Input.GetMouseButton(kLeftButton))
        {
            xDeg += mouseX * xSpeed * dt;
            yDeg -= mouseY * ySpeed * dt;
            yDeg = ClampAngle(yDeg, yMinLimit, yMaxLimit);
            desiredRotation = Quaternion.Euler(yDeg, xDeg, 0f);
            currentRotation = transform.rotation;
            rotation = Quaternion.Lerp(currentRotation, desiredRotation, dt * zoomDampening);
            transform.rotation = rotation;
        }
        else if (Input.GetMouseButton(kMiddleButton))
        {
            target.rotation = transform.rotation;
            target.Translate(Vector3.right * -mouseX * panSpeed);
            target.Translate(transform.up * -mouseY * panSpeed, Space.World);
        }
        desiredDistance -= Input.GetAxis("Mouse ScrollWheel") * dt * zoomRate * Mathf.Abs(desiredDistance);
        desiredDistance = Mathf.Clamp(desiredDistance, minDistance, maxDistance);
        currentDistance = Mathf.Lerp(currentDistance, desiredDistance, dt * zoomDampening);
        position = target.position - (rotation * Vector3.forward * currentDistance + targetOffset);
        transform.position = position;
    }

    public static float ClampAngle(float angle, float min, float max)
    {
        if (angle < -360f)
            angle += 360f;
        if (angle > 360f)
            angle -= 360f;
        return Mathf.Clamp(angle, min, max);
    }
}
}
