using System;
using System.Text;

namespace VeltoEngine
{
// Rewrites the class library's trace text, "  at Type.Method (Int32 a) [0x0001b] in /path/File.cs:12", into the
// log's form, "Type.Method (Int32 a) (at File.cs:12)". Strip mode also collapses each run of engine and class
// library frames to the one that game code called, and ends the trace where the engine's invocation begins.
public static partial class StackTraceUtility
{
    private const string kFramePrefix = "at ";
    private const string kOffsetOpener = " [0x";
    // Where a collapsed frame line loses its offset and location.
    private const string kCutMarker = " [0x";
    private const string kBracketOpener = "[";
    private const string kBracketCloser = "]";
    private const string kRawLocationMarker = " in ";
    private const string kDroppedLinePrefix = "--- End of ";
    private const string kStopLinePrefix = "at VeltoEngine.SetupCoroutine.";
    private const string kRemovedText = "(wrapper synchronized) ";
    private static readonly string[] kDroppedLineMarkers = {"(wrapper managed-to-native)", "(wrapper runtime-invoke)",
                                                            "(wrapper delegate-invoke)"};
    private static readonly string[] kSystemPrefixes = {"VeltoEngine.", "at VeltoEngine.", "System.",
                                                        "at System.",   "Mono.",           "at Mono."};

    public static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
    {
        if (oldString == null)
            return string.Empty;
        string[] lines = oldString.Split('\n');
        StringBuilder builder = new StringBuilder(oldString.Length);
        for (int i = 0; i < lines.Length; ++i)
            lines[i] = lines[i].Trim();

        for (int i = 0; i < lines.Length; ++i)
        {
            string line = lines[i];
            if (line.Length == 0 || line[0] == '\n')
                continue;
            if (line.StartsWith(kDroppedLinePrefix, StringComparison.Ordinal))
                continue;
            if (stripEngineInternalInformation && line.StartsWith(kStopLinePrefix, StringComparison.Ordinal))
                break;
            if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemFrameLine(line))
            {
                if (IsSystemFrameLine(lines[i + 1]))
                    continue;
                int cut = line.IndexOf(kCutMarker, StringComparison.Ordinal);
                if (cut != -1)
                    line = line.Substring(0, cut);
            }
            if (ContainsDroppedLineMarker(line))
                continue;
            if (stripEngineInternalInformation && line.StartsWith(kBracketOpener, StringComparison.Ordinal) &&
                line.EndsWith(kBracketCloser, StringComparison.Ordinal))
                continue;
            builder.Append(RewriteFrame(line));
            builder.Append(kLineSeparator);
        }
        return builder.ToString();
    }

    // `line` must be a string.
    public static bool IsSystemFrameLine(object line)
    {
        string text = (string)line;
        foreach (string prefix in kSystemPrefixes)
        {
            if (text.StartsWith(prefix, StringComparison.Ordinal))
                return true;
        }
        return false;
    }

    private static bool ContainsDroppedLineMarker(string line)
    {
        foreach (string marker in kDroppedLineMarkers)
        {
            if (line.IndexOf(marker, StringComparison.Ordinal) != -1)
                return true;
        }
        return false;
    }

    private static string RewriteFrame(string line)
    {
        if (line.StartsWith(kFramePrefix, StringComparison.Ordinal))
            line = line.Remove(0, kFramePrefix.Length);
        int offset = line.IndexOf(kOffsetOpener, StringComparison.Ordinal);
        if (offset != -1)
        {
            int closer = line.IndexOf(kBracketCloser, offset, StringComparison.Ordinal);
            if (closer != -1)
                line = line.Remove(offset, closer - offset + 1);
        }
        line = line.Replace(kRemovedText, "");
        // An empty folder would make Replace throw and lose the whole trace.
        if (projectFolder.Length != 0)
            line = line.Replace(projectFolder, "");
        line = line.Replace('\\', '/');
        int location = line.LastIndexOf(kRawLocationMarker, StringComparison.Ordinal);
        if (location != -1)
        {
            string file = line.Substring(location + kRawLocationMarker.Length);
            line = line.Substring(0, location) + kLocationOpener + file + kCloser;
        }
        return line;
    }
}
}
