using System.Diagnostics;
using System.Globalization;
using System.Text;
using VeltoEngine;

// A demonstration of the saved-value store: writes 100,050 plain entries, 50 a frame, each flushed to storage, then
// times three reads (a key that was never written, the middle entry, the last one) and shows the figures.
public class SaveDatabaseBenchmark : MonoBehaviour
{
    public const int WriteCount = 100000;
    public const int WritesPerFrame = 50;
    public const string KeyPattern = "bench{0}";
    public const string ValuePattern = "value {0}";
    public const string MissingKey = "bench-none";

    public string status = string.Empty;
    public Stopwatch stopwatch = new Stopwatch();
    public int counter;
    public Rect area = new Rect(0.0f, 0.0f, 400.0f, 500.0f);
    public bool done;

    public static string KeyFor(int entry)
    {
        return string.Format(CultureInfo.InvariantCulture, KeyPattern, entry);
    }

    void Start()
    {
        stopwatch.Start();
    }

    void Update()
    {
        Step();
    }

    void OnGUI()
    {
        if (!string.IsNullOrEmpty(status))
            GUI.Label(area, status);
    }

    public void Step()
    {
        if (done)
            return;
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        if (counter <= WriteCount)
        {
            for (int write = 0; write < WritesPerFrame; ++write)
            {
                ++counter;
                store.SetPlainString(KeyFor(counter), string.Format(CultureInfo.InvariantCulture, ValuePattern, counter));
            }
            status = string.Format(CultureInfo.InvariantCulture, "Writing: {0} entries", counter);
            return;
        }
        done = true;
        stopwatch.Stop();
        var report = new StringBuilder();
        report.AppendFormat(CultureInfo.InvariantCulture, "Wrote {0} entries in {1} ms\n", counter,
                            stopwatch.ElapsedMilliseconds);
        report.AppendFormat(CultureInfo.InvariantCulture, "Read of a missing entry: {0} ms\n", TimedRead(MissingKey));
        report.AppendFormat(CultureInfo.InvariantCulture, "Read of entry {0}: {1} ms\n", counter / 2,
                            TimedRead(KeyFor(counter / 2)));
        report.AppendFormat(CultureInfo.InvariantCulture, "Read of entry {0}: {1} ms", counter,
                            TimedRead(KeyFor(counter)));
        status = report.ToString();
    }

    long TimedRead(string key)
    {
        stopwatch.Reset();
        stopwatch.Start();
        SaveDatabaseStore.Instance.GetPlainString(key);
        stopwatch.Stop();
        return stopwatch.ElapsedMilliseconds;
    }
}
