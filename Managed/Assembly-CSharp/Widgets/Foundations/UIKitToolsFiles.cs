using System;
using System.IO;
using VeltoEngine;

// Pixel snapping of a hierarchy, small data files in the persistent data folder, and the system copy buffer.
public static partial class UIKitTools
{
    const string kTemporaryEnding = ".writing";

    // A widget snaps itself and what lies below it is left alone; other objects round their position and scale.
    public static void SnapToPixels(Transform t)
    {
        UIWidget widget = t.GetComponent<UIWidget>();
        if (widget != null)
        {
            widget.SnapToPixels();
            return;
        }
        t.localPosition = RoundVector(t.localPosition);
        t.localScale = RoundVector(t.localScale);
        for (int i = 0; i < t.childCount; ++i)
            SnapToPixels(t.GetChild(i));
    }

    // Null bytes delete the file. The bytes go to a temporary file that then takes the file's place, so that a failed
    // write leaves the old file whole. False on any error, and for a name that would leave the data folder.
    public static bool WriteDataFile(string fileName, byte[] bytes)
    {
        if (!canUseFiles)
            return false;
        string path = DataFilePath(fileName);
        if (path == null)
            return false;
        string temporary = path + kTemporaryEnding;
        try
        {
            if (bytes == null)
            {
                if (File.Exists(path))
                    File.Delete(path);
                return true;
            }
            UserFiles.WriteTemporary(temporary, bytes);
            if (File.Exists(path))
                File.Replace(temporary, path, null);
            else
                File.Move(temporary, path);
            return true;
        }
        catch (Exception error)
        {
            UIDebugOverlay.AddLine(error.Message);
            if (File.Exists(temporary))
                File.Delete(temporary);
            return false;
        }
    }

    // The bound of a data file: it holds a small note of a widget's.
    public const long kDataFileBound = 16 * UserFiles.Megabyte;

    // Null for a missing file and for a name that would leave the data folder; also for a file past its bound, which
    // is kept aside unread.
    public static byte[] ReadDataFile(string fileName)
    {
        if (!canUseFiles)
            return null;
        string path = DataFilePath(fileName);
        if (path == null)
            return null;
        try
        {
            return UserFiles.ReadAllBytes(path, kDataFileBound);
        }
        catch (FileTooLargeException tooLarge)
        {
            UserFiles.SetAside(path, "data file", tooLarge.Message);
            return null;
        }
    }

    // The file's path in the persistent data folder, or null when the name is empty, is no path at all or leads out
    // of that folder.
    static string DataFilePath(string fileName)
    {
        if (string.IsNullOrEmpty(fileName))
            return null;
        string folder = Application.persistentDataPath;
        string path = folder + UIKitLiterals.kPathSeparator + fileName;
        try
        {
            string inside = Path.GetFullPath(folder).TrimEnd('/') + "/";
            return Path.GetFullPath(path).StartsWith(inside, StringComparison.Ordinal) ? path : null;
        }
        catch (ArgumentException)
        {
            return null;
        }
    }

    // The system's text copy buffer, shared with the immediate-mode GUI's text editing.
    public static string textCopyBuffer
    {
        get { return GUIUtility.systemCopyBuffer; }
        set { GUIUtility.systemCopyBuffer = value; }
    }
}
