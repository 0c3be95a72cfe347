using System.Collections.Generic;
using VeltoEngine;

// Whether the coming release of a pointer may count as a click.
public enum UIClickMode
{
    Suppressed = 0,
    Always = 1,
    // The click is cancelled once the pointer moved further than the click-cancel distance.
    UnlessMoved = 2,
}

// Sits on every camera that draws widgets and turns touches (the mouse, keys and controller axes where they are
// accepted) into the toolkit's messages, sent by name to the object whose collider a pointer's ray hits. Every event
// camera registers in one list, highest camera depth first; only the first enabled one, the input owner, reads input,
// and its rays go through every listed camera in order. The state of the pointer being handled is static, for the
// receivers to read while a message is delivered. Main thread only.
public partial class UICamera : MonoBehaviour
{
    // One pointer: a mouse button, a finger or the confirm keys.
    public class MouseOrTouch
    {
        public Camera pressCamera;
        public GameObject overObject;
        public GameObject pressTarget;
        public GameObject dragSource;
        public Vector2 screenPos = Vector2.zero;
        public Vector2 frameDelta = Vector2.zero;
        public Vector2 accumulatedDelta = Vector2.zero;
        public float lastClickTime;
        public UIClickMode clickMode = UIClickMode.Always;
        // The record is new: its first handled frame counts as a press.
        public bool freshTouch = true;
        public bool pressActive;
        public bool dragActive;
    }

    // An object highlighted while its count is at least 1; the mouse's hover and the keys' selection each hold once.
    public class HoverHold
    {
        public GameObject heldObject;
        public int holdCount;
    }

    public delegate void InputHook();

    const int kHandheldPlatform = 8;
    const int kAndroidPlatform = 11;
    const int kConsolePlatformA = 9;
    const int kConsolePlatformB = 10;
    const int kDesktopPlatformA = 7;
    const int kDesktopPlatformB = 0;
    public const int kKeyPointerId = -100;
    const float kDoubleClickSeconds = 0.35f;
    const float kAxisThreshold = 0.75f;
    const float kAxisRepeatSeconds = 0.25f;

    public bool acceptMouse = true;
    public bool acceptTouch = true;
    // False: only the first touch is handled, always as pointer 1.
    public bool acceptMultiTouch = true;
    public bool acceptKeyboard = true;
    public bool acceptController = true;
    // False: a press is handed to whatever the pointer moves onto.
    public bool pressStaysOnTarget = true;
    // Still -1 on awake: the camera's culling mask.
    public int hitLayers = -1;
    // Hits outside their panel's clip area are passed over.
    public bool respectPanelClipping = true;
    public float tooltipDelaySeconds = 1f;
    public bool tooltipStaysWhileHovered = true;
    public float mouseDragStartDistance = 4f;
    public float mouseClickCancelDistance = 10f;
    public float touchDragStartDistance = 40f;
    public float touchClickCancelDistance = 40f;
    // 0 or less: the camera's far clip distance less its near one.
    public float rayLength = -1f;
    public string wheelAxis = UIKitLiterals.kWheelAxisName;
    public string navVerticalAxis = UIKitLiterals.kVerticalAxisName;
    public string navHorizontalAxis = UIKitLiterals.kHorizontalAxisName;
    // Two keys each for confirm and back (A the keyboard's, B a controller's); a key code of 0 turns a slot off.
    public KeyCode confirmKeyA = KeyCode.Return;
    public KeyCode confirmKeyB = KeyCode.JoystickButton0;
    public KeyCode backKeyA = KeyCode.Escape;
    public KeyCode backKeyB = KeyCode.JoystickButton1;

    [System.NonSerialized] Camera cachedCamera;
    [System.NonSerialized] GameObject tooltipTarget;
    // The real time at which the pending tooltip shows; 0: none pending.
    [System.NonSerialized] float tooltipDueTime;
    [System.NonSerialized] bool touchAlsoPollsMouse;

    public static UIKitList<UICamera> eventCameras = new UIKitList<UICamera>();
    // Buttons 0, 1 and 2: pointers -1, -2 and -3.
    public static MouseOrTouch[] mouseButtons = { new MouseOrTouch(), new MouseOrTouch(), new MouseOrTouch() };
    public static Dictionary<int, MouseOrTouch> touchPointers = new Dictionary<int, MouseOrTouch>();
    public static MouseOrTouch keyPointer = new MouseOrTouch();
    public static List<HoverHold> hoverHolds = new List<HoverHold>();
    public static GameObject hoverTarget;
    public static GameObject pointerHitObject;
    public static RaycastHit lastRayHit;
    public static Vector2 lastPointerPosition = Vector2.zero;
    public static UICamera activeEventCamera;
    public static Camera activeCamera;
    public static MouseOrTouch activePointer;
    public static int activePointerId = -1;
    public static bool textInputFocused;
    // Hears a copy of every message; also the pointer's object over nothing when there is no background receiver.
    public static GameObject allEventsReceiver;
    public static GameObject backgroundReceiver;
    public static InputHook customInputHook;
    public static bool tooltipsEnabled = true;
    public static bool notifyingDrag;
    public static float nextAxisStepTime;
    static GameObject selection;
    static System.Comparison<RaycastHit> byHitDistance;

    public bool isInputOwner
    {
        get { return inputOwner == this; }
    }

    public Camera attachedCamera
    {
        get
        {
            if (cachedCamera == null)
                cachedCamera = GetComponent<Camera>();
            return cachedCamera;
        }
    }

    // The first listed event camera that is enabled and active.
    public static UICamera inputOwner
    {
        get
        {
            for (int i = 0; i < eventCameras.count; ++i)
            {
                UICamera candidate = eventCameras.items[i];
                if (candidate != null && candidate.enabled && UIKitTools.GetActive(candidate.gameObject))
                    return candidate;
            }
            return null;
        }
    }

    public static Camera firstCamera
    {
        get
        {
            UICamera owner = inputOwner;
            return owner != null ? owner.attachedCamera : null;
        }
    }

    // The first listed event camera whose camera draws the layer.
    public static UICamera FindForLayer(int layer)
    {
        int mask = 1 << (layer & 31);
        for (int i = 0; i < eventCameras.count; ++i)
        {
            UICamera candidate = eventCameras.items[i];
            if (candidate == null)
                continue;
            Camera camera = candidate.attachedCamera;
            if (camera != null && (camera.cullingMask & mask) != 0)
                return candidate;
        }
        return null;
    }

    // Higher camera depth first.
    public static int CompareByDepth(UICamera a, UICamera b)
    {
        float depthA = a.attachedCamera != null ? a.attachedCamera.depth : 0f;
        float depthB = b.attachedCamera != null ? b.attachedCamera.depth : 0f;
        if (depthA < depthB)
            return 1;
        if (depthA > depthB)
            return -1;
        return 0;
    }

    public static int CompareHitDistance(RaycastHit a, RaycastHit b)
    {
        return a.distance.CompareTo(b.distance);
    }

    public static int pressedPointerCount
    {
        get
        {
            int count = 0;
            foreach (MouseOrTouch pointer in AllPointers())
            {
                if (pointer.pressTarget != null)
                    ++count;
            }
            return count;
        }
    }

    public static int draggingPointerCount
    {
        get
        {
            int count = 0;
            foreach (MouseOrTouch pointer in AllPointers())
            {
                if (pointer.dragSource != null)
                    ++count;
            }
            return count;
        }
    }

    static IEnumerable<MouseOrTouch> AllPointers()
    {
        foreach (MouseOrTouch pointer in touchPointers.Values)
            yield return pointer;
        foreach (MouseOrTouch pointer in mouseButtons)
            yield return pointer;
        yield return keyPointer;
    }

    // The record of a finger, made fresh the first time its id is seen.
    public static MouseOrTouch TouchPointer(int id)
    {
        MouseOrTouch pointer;
        if (!touchPointers.TryGetValue(id, out pointer))
        {
            pointer = new MouseOrTouch();
            touchPointers.Add(id, pointer);
        }
        return pointer;
    }

    public static void DropTouchPointer(int id)
    {
        touchPointers.Remove(id);
    }

    static bool IsMousePointer(MouseOrTouch pointer)
    {
        return pointer == mouseButtons[0] || pointer == mouseButtons[1] || pointer == mouseButtons[2];
    }

    void Awake()
    {
        eventCameras.Add(this);
        Camera own = attachedCamera;
        if (own != null)
            own.eventMask = 0;
        switch ((int)Application.platform)
        {
        case kHandheldPlatform:
        case kAndroidPlatform:
            acceptMouse = false;
            acceptTouch = true;
            if ((int)Application.platform == kHandheldPlatform)
            {
                acceptKeyboard = false;
                acceptController = false;
            }
            break;
        case kConsolePlatformA:
        case kConsolePlatformB:
            acceptMouse = false;
            acceptTouch = false;
            acceptKeyboard = false;
            acceptController = true;
            break;
        case kDesktopPlatformA:
        case kDesktopPlatformB:
            touchAlsoPollsMouse = true;
            break;
        }
        Vector3 mouse = Input.mousePosition;
        mouseButtons[0].screenPos = new Vector2(mouse.x, mouse.y);
        lastPointerPosition = mouseButtons[0].screenPos;
        if (hitLayers == -1 && own != null)
            hitLayers = own.cullingMask;
    }

    // After every event camera of the scene has registered.
    void Start()
    {
        eventCameras.Sort(CompareByDepth);
    }

    void OnDestroy()
    {
        eventCameras.Remove(this);
    }

    void OnApplicationQuit()
    {
        ClearHoverHolds();
    }

    public void ClearHoverHolds()
    {
        hoverHolds.Clear();
    }

    // Keeps the mouse's object current at the physics rate.
    void FixedUpdate()
    {
        if (!acceptMouse || !Application.isPlaying || !isInputOwner)
            return;
        Vector3 mouse = Input.mousePosition;
        TakePointerHit(CastPointerRay(mouse, out lastRayHit));
        for (int i = 0; i < mouseButtons.Length; ++i)
            mouseButtons[i].overObject = pointerHitObject;
    }

    // The object a pointer is over after a ray: the hit collider's, else the background receiver, else the
    // all-events receiver. A missed ray leaves no stale hit behind.
    static void TakePointerHit(bool hit)
    {
        if (hit)
        {
            pointerHitObject = lastRayHit.collider != null ? lastRayHit.collider.gameObject : null;
            return;
        }
        lastRayHit = new RaycastHit();
        pointerHitObject = backgroundReceiver != null ? backgroundReceiver : allEventsReceiver;
    }

    // Through every listed event camera in order, with the first that gives a hit on its layers.
    public static bool CastPointerRay(Vector3 position, out RaycastHit hit)
    {
        hit = new RaycastHit();
        for (int i = 0; i < eventCameras.count; ++i)
        {
            UICamera entry = eventCameras.items[i];
            if (entry == null || !entry.enabled || !UIKitTools.GetActive(entry.gameObject))
                continue;
            Camera camera = entry.attachedCamera;
            activeCamera = camera;
            if (camera == null)
                continue;
            Vector3 viewport = camera.ScreenToViewportPoint(position);
            if (viewport.x < 0f || viewport.x > 1f || viewport.y < 0f || viewport.y > 1f)
                continue;
            Ray ray = camera.ScreenPointToRay(position);
            int mask = camera.cullingMask & entry.hitLayers;
            float length = entry.rayLength > 0f ? entry.rayLength : camera.farClipPlane - camera.nearClipPlane;
            if (entry.respectPanelClipping)
            {
                RaycastHit[] hits = Physics.RaycastAll(ray, length, mask);
                if (hits.Length > 1)
                {
                    if (byHitDistance == null)
                        byHitDistance = CompareHitDistance;
                    System.Array.Sort(hits, byHitDistance);
                }
                for (int h = 0; h < hits.Length; ++h)
                {
                    if (IsHitInsideClip(hits[h]))
                    {
                        hit = hits[h];
                        return true;
                    }
                }
                continue;
            }
            if (Physics.Raycast(ray, out hit, length, mask))
                return true;
        }
        return false;
    }

    // Whether the hit lies inside the clip area of the nearest panel above its collider (true without one).
    public static bool IsHitInsideClip(RaycastHit hit)
    {
        if (hit.collider == null)
            return false;
        UIPanelClip panel = UIKitTools.FindInParents<UIPanelClip>(hit.collider.gameObject);
        return panel == null || panel.IsPointVisible(hit.point);
    }

    // Sends the message by name (no receiver needed) to the target, and a copy to the all-events receiver.
    public static void Notify(GameObject target, string message, object argument)
    {
        if (target == null)
            return;
        target.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
        if (allEventsReceiver != null && allEventsReceiver != target)
            allEventsReceiver.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
    }
}
