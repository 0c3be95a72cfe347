namespace VeltoEngine
{
// Turns the mouse (on the device, the first finger) into messages to the object under it, through each camera that
// takes events. The engine calls DoSendMouseEvents once a frame while playing, after the GUI has had the events.
// Slot 0 holds what the cameras' GUI layers hit, slot 1 what their rays hit.
class SendMouseEvents
{
    const int kGUISlot = 0;
    const int kPhysicsSlot = 1;
    const int kIgnoreRaycastLayerMask = 4;
    const int kMouseButton = 0;

    const string kPressMessage = "OnMouseDown";
    const string kClickMessage = "OnMouseUpAsButton";
    const string kReleaseMessage = "OnMouseUp";
    const string kDragMessage = "OnMouseDrag";
    const string kOverMessage = "OnMouseOver";
    const string kExitMessage = "OnMouseExit";
    const string kEnterMessage = "OnMouseEnter";

    // What was under the pointer at the last call, and what was pressed and is still held. They outlive scenes.
    static HitInfo[] m_LastHit = {new HitInfo(), new HitInfo()};
    static HitInfo[] m_MouseDownHit = {new HitInfo(), new HitInfo()};

    struct HitInfo
    {
        public GameObject target;
        public Camera camera;

        public void SendMessage(string name)
        {
            target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
        }

        public static implicit operator bool(HitInfo hit)
        {
            return hit.target != null && hit.camera != null;
        }

        public static bool Compare(HitInfo lhs, HitInfo rhs)
        {
            return lhs.target == rhs.target && lhs.camera == rhs.camera;
        }
    }

    // guiUsedMouse: whether the GUI took this frame's mouse; then no camera is asked, so presses end and exits go out.
    static void DoSendMouseEvents(int guiUsedMouse, int skipTextureCameras)
    {
        HitInfo[] current = {new HitInfo(), new HitInfo()};
        Vector3 mousePosition = Input.mousePosition;
        Camera[] cameras = Camera.allCameras;
        if (guiUsedMouse == 0)
        {
            foreach (Camera camera in cameras)
                FindHits(camera, mousePosition, skipTextureCameras != 0, current);
        }
        for (int slot = 0; slot < current.Length; slot++)
            SendEvents(slot, current[slot]);
    }

    // A later camera overrides what earlier ones found.
    static void FindHits(Camera camera, Vector3 mousePosition, bool skipTextureCameras, HitInfo[] current)
    {
        if (skipTextureCameras && camera.targetTexture != null)
            return;
        if (!camera.pixelRect.Contains(mousePosition))
            return;
        GUILayer layer = camera.GetComponent<GUILayer>();
        if (layer != null)
        {
            GUIElement element = layer.HitTest(mousePosition);
            if (element != null)
            {
                current[kGUISlot].target = element.gameObject;
                current[kGUISlot].camera = camera;
            }
        }
        if (camera.eventMask == 0)
            return;
        RaycastHit hit;
        float distance = camera.farClipPlane;
        if (distance > 0.0f)
        {
            Ray ray = camera.ScreenPointToRay(mousePosition);
            int mask = camera.cullingMask & camera.eventMask & ~kIgnoreRaycastLayerMask;
            if (Physics.Raycast(ray, out hit, distance, mask))
            {
                Rigidbody body = hit.collider.attachedRigidbody;
                current[kPhysicsSlot].target = body != null ? body.gameObject : hit.collider.gameObject;
                current[kPhysicsSlot].camera = camera;
                return;
            }
        }
        // A camera that clears the screen hides what those before it found.
        CameraClearFlags clear = camera.clearFlags;
        if (clear == CameraClearFlags.Skybox || clear == CameraClearFlags.SolidColor)
        {
            current[kPhysicsSlot].target = null;
            current[kPhysicsSlot].camera = null;
        }
    }

    static void SendEvents(int slot, HitInfo hit)
    {
        bool pressed = Input.GetMouseButtonDown(kMouseButton);
        bool held = Input.GetMouseButton(kMouseButton);
        if (pressed)
        {
            if (hit)
            {
                m_MouseDownHit[slot] = hit;
                m_MouseDownHit[slot].SendMessage(kPressMessage);
            }
        }
        else if (!held)
        {
            if (m_MouseDownHit[slot])
            {
                if (HitInfo.Compare(hit, m_MouseDownHit[slot]))
                    m_MouseDownHit[slot].SendMessage(kClickMessage);
                m_MouseDownHit[slot].SendMessage(kReleaseMessage);
                m_MouseDownHit[slot] = new HitInfo();
            }
        }
        else if (m_MouseDownHit[slot])
        {
            m_MouseDownHit[slot].SendMessage(kDragMessage);
        }

        if (HitInfo.Compare(hit, m_LastHit[slot]))
        {
            if (hit)
                hit.SendMessage(kOverMessage);
        }
        else
        {
            if (m_LastHit[slot])
                m_LastHit[slot].SendMessage(kExitMessage);
            if (hit)
            {
                hit.SendMessage(kEnterMessage);
                hit.SendMessage(kOverMessage);
            }
        }
        m_LastHit[slot] = hit;
    }
}
}
