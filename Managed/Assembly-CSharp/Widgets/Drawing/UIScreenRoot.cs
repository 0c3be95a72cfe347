using System.Collections.Generic;
using VeltoEngine;

// Sits on the top object of an interface and scales it so that the screen's height is a chosen number of layout
// units, whatever the device's resolution: one unit is one pixel at that height, and the scale of 2 / height maps the
// units onto an orthographic camera of size 1. The live roots are kept in a list, through which the toolkit sends a
// message to every interface. Main thread only.
public class UIScreenRoot : MonoBehaviour
{
    public enum ScaleMode
    {
        // The layout height follows the screen's, within minHeight .. maxHeight.
        ScaleByScreen,
        ScaleFixed,
        ScaleFixedAlt,
    }

    const int kSmallestScreenHeight = 2;

    static readonly List<UIScreenRoot> liveRoots = new List<UIScreenRoot>();

    public ScaleMode scaleMode = ScaleMode.ScaleFixed;
    // The older form of the mode: set at wake-up, it turns into ScaleByScreen.
    public bool legacyFollow;
    public int fixedHeight = 720;
    public int minHeight = 320;
    public int maxHeight = 1536;

    Transform cachedTransformField;

    public static List<UIScreenRoot> roots
    {
        get { return liveRoots; }
    }

    bool IsFixed
    {
        get { return scaleMode == ScaleMode.ScaleFixed || scaleMode == ScaleMode.ScaleFixedAlt; }
    }

    // The screen's height in layout units.
    public int activeHeight
    {
        get
        {
            int height = Mathf.Max(kSmallestScreenHeight, Screen.height);
            if (IsFixed)
                return fixedHeight;
            if (height < minHeight)
                return minHeight;
            return height > maxHeight ? maxHeight : height;
        }
    }

    // Layout units in one screen pixel.
    public float pixelSizeAdjustment
    {
        get { return GetPixelSizeAdjustment(Screen.height); }
    }

    public float GetPixelSizeAdjustment(int screenHeight)
    {
        int height = Mathf.Max(kSmallestScreenHeight, screenHeight);
        if (IsFixed)
            return (float)fixedHeight / height;
        if (height < minHeight)
            return (float)minHeight / height;
        if (height > maxHeight)
            return (float)maxHeight / height;
        return 1f;
    }

    // Of the nearest root on the object or above it; 1 without one.
    public static float PixelSizeAdjustmentFor(GameObject target)
    {
        UIScreenRoot root = UIKitTools.FindInParents<UIScreenRoot>(target);
        return root != null ? root.pixelSizeAdjustment : 1f;
    }

    // To every live root's object and all below it, no receiver required.
    public static void Broadcast(string message)
    {
        foreach (UIScreenRoot root in liveRoots.ToArray())
        {
            if (root != null)
                root.BroadcastMessage(message, SendMessageOptions.DontRequireReceiver);
        }
    }

    public static void Broadcast(string message, object argument)
    {
        if (argument == null)
        {
            DebugLog.LogError(UIKitLiterals.kNullBroadcastArgumentError);
            return;
        }
        foreach (UIScreenRoot root in liveRoots.ToArray())
        {
            if (root != null)
                root.BroadcastMessage(message, argument, SendMessageOptions.DontRequireReceiver);
        }
    }

    void Awake()
    {
        cachedTransformField = transform;
        liveRoots.Add(this);
        if (legacyFollow)
        {
            scaleMode = ScaleMode.ScaleByScreen;
            legacyFollow = false;
        }
    }

    // A pixel camera below the root would fight its scale: it is switched off, and the root's scale applies from the
    // next frame.
    void Start()
    {
        UIPixelCamera pixelCamera = GetComponentInChildren<UIPixelCamera>();
        if (pixelCamera == null)
        {
            Update();
            return;
        }
        DebugLog.LogWarningWithObject(UIKitLiterals.kPixelCameraUnderRootWarning, pixelCamera);
        pixelCamera.enabled = false;
        Camera camera = pixelCamera.GetComponent<Camera>();
        if (camera != null)
            camera.orthographicSize = 1f;
    }

    // An unchanged scale is not written again.
    void Update()
    {
        if (cachedTransformField == null)
            return;
        int height = activeHeight;
        if (height <= 0)
            return;
        float size = 2f / height;
        Vector3 scale = cachedTransformField.localScale;
        if (Mathf.Abs(scale.x - size) > float.Epsilon || Mathf.Abs(scale.y - size) > float.Epsilon ||
            Mathf.Abs(scale.z - size) > float.Epsilon)
            cachedTransformField.localScale = new Vector3(size, size, size);
    }

    void OnDestroy()
    {
        liveRoots.Remove(this);
    }
}
