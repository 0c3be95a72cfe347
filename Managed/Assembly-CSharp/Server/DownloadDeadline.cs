using System.Diagnostics;
using System.Globalization;
using VeltoEngine;

// The deadline of one download as a whole, kept in real time from the moment it was asked for. A reply that trickles
// in keeps every stall watch quiet, so the whole must come within a time that grows with its size: the grace time
// ServerConfig.ReplyDeadline, plus the time its announced length takes at the least rate
// ServerConfig.LeastDownloadRate. Until a length is announced, the most the download may hold counts in its place. A
// bundle of a few kilobytes whose length is announced is thus given up half a minute after it was asked for however
// steadily it trickles, and the largest bundle allowed, arriving at the least rate or faster, is never cut off. One
// that announces no length shows no progress (it stays 0), so the bundle loader's stall watch, 10 s of
// ServerConfig.ReplyTimeLimit, ends it first. Real time, because the game's clock may run faster or slower than the
// network meanwhile. Main thread only.
public sealed class DownloadDeadline
{
    readonly Stopwatch begun = Stopwatch.StartNew();
    readonly WWW request;
    readonly long sizeLimit;

    public DownloadDeadline(WWW request, long sizeLimit)
    {
        this.request = request;
        this.sizeLimit = sizeLimit;
    }

    // The seconds the whole download may take, as known so far.
    public double Seconds
    {
        get
        {
            long size = request.announcedSize;
            if (size <= 0 || size > sizeLimit)
                size = sizeLimit;
            return ServerConfig.ReplyDeadline + (double)size / ServerConfig.LeastDownloadRate;
        }
    }

    public bool IsPast
    {
        get { return begun.Elapsed.TotalSeconds >= Seconds; }
    }

    // The start of the log line of a download given up at its deadline.
    public string LateText
    {
        get
        {
            return "The download did not come in full within " +
                   Seconds.ToString("0.#", CultureInfo.InvariantCulture) + " s: ";
        }
    }
}
