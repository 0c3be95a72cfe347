using System;
using System.Globalization;
using System.Text;
using VeltoEngine;
using Object = VeltoEngine.Object;

// A small panel in the top left corner with the managed memory in use, its peak, the collections of the youngest
// generation and the frame rate. A scene places it; a console loaded later replaces the one before it.
public class DebugConsole : MonoBehaviour
{
    public bool visible = true;
    public bool showFrameRate = false;
    public bool showWhenNotPlaying = false;
    public bool persistent = false;
    public float lastCollectionTime = 0;
    public float lastCollectionCount = 0;
    public float collectionInterval = 0;
    public float collectionFrameTime = 0;
    public int allocationRate = 0;
    public int lastSampleMemory = 0;
    public float lastSampleTime = -9999.0f;
    public int usedMemory = 0;
    public int collectionMemory = 0;
    public int peakMemory = 0;

    private const float kSampleWindow = 0.3f;
    private const string kMemoryFormat = "0.00";
    private const string kRateFormat = "0.0";
    private const string kIntervalFormat = "0.00";
    private const string kFrameTimeFormat = "0.000";
    private const float kBytesPerMegabyte = 1000000.0f;
    private static readonly Rect kBox = new Rect(5, 5, 310, 80);
    private const float kFrameRateLine = 16;
    private static readonly Rect kText = new Rect(10, 5, 1000, 200);

    private static DebugConsole s_Current;

    private void Awake()
    {
        if (persistent)
            Object.DontDestroyOnLoad(gameObject);
        if (s_Current != null && s_Current != this)
            Object.Destroy(s_Current.gameObject);
        s_Current = this;
    }

    private void Start()
    {
        useGUILayout = false;
    }

    private void OnGUI()
    {
        if (!visible || (!Application.isPlaying && !showWhenNotPlaying))
            return;
        Sample(GC.CollectionCount(0), GC.GetTotalMemory(false), Time.realtimeSinceStartup, Time.deltaTime);

        Rect box = kBox;
        if (showFrameRate)
            box.height += kFrameRateLine;
        GUI.Box(box, "");
        GUI.Label(kText, Describe(Time.deltaTime));
    }

    // One pass's update of the figures from the runtime's counts, in bytes and seconds.
    private void Sample(int collections, long totalMemory, float realTime, float frameTime)
    {
        if ((float)collections != lastCollectionCount)
        {
            lastCollectionCount = collections;
            collectionInterval = realTime - lastCollectionTime;
            lastCollectionTime = realTime;
            collectionFrameTime = frameTime;
            collectionMemory = usedMemory;
        }
        usedMemory = unchecked((int)totalMemory);
        peakMemory = Math.Max(usedMemory, peakMemory);
        if (realTime - lastSampleTime > kSampleWindow)
        {
            int growth = usedMemory - lastSampleMemory;
            lastSampleMemory = usedMemory;
            lastSampleTime = realTime;
            // A shrink, after a collection, keeps the rate seen before it.
            if (growth >= 0)
                allocationRate = growth;
        }
    }

    // The panel's text; the frame time is the current one, for the frame-rate line.
    private string Describe(float frameTime)
    {
        StringBuilder text = new StringBuilder();
        text.Append("Memory used: ").Append(Figure(Megabytes(usedMemory), kMemoryFormat)).Append(" MB");
        text.Append("  peak: ").Append(Figure(Megabytes(peakMemory), kMemoryFormat)).Append(" MB\n");
        text.Append("Before the last collection: ").Append(Figure(Megabytes(collectionMemory), kMemoryFormat))
            .Append(" MB").Append("\n");
        text.Append("Allocated: ").Append(Figure(Megabytes(allocationRate), kRateFormat)).Append(" MB")
            .Append(" per sample\n");
        text.Append("Collected every ").Append(Figure(collectionInterval, kIntervalFormat)).Append(" s").Append(", ");
        text.Append("frame ").Append(Figure(collectionFrameTime, kFrameTimeFormat)).Append(" s");
        text.Append(" (").Append(Figure(1.0f / collectionFrameTime, kRateFormat)).Append(" fps)");
        if (showFrameRate)
            text.Append("\nFrame rate: ").Append(Figure(1.0f / frameTime, kRateFormat)).Append(" fps");
        return text.ToString();
    }

    private static string Figure(float value, string format)
    {
        return value.ToString(format, CultureInfo.InvariantCulture);
    }

    private static float Megabytes(int bytes)
    {
        return bytes / kBytesPerMegabyte;
    }
}
