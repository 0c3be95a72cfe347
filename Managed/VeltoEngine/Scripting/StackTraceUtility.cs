using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace VeltoEngine
{
// Call stacks and exceptions as the log shows them beside a script error: one line per frame,
// "Namespace.Type:Method(Parameter, Types) (at File.cs:12)", with the project folder cut from file names. The
// engine calls in here by name; the rewriting of the class library's own trace text is in
// StackTraceUtility.Postprocess.cs. Main thread only: the project folder is set once at start-up.
public static partial class StackTraceUtility
{
    private const string kLineSeparator = "\n";
    private const string kLocationOpener = " (at ";
    private const string kCloser = ")";

    // Cut from the front of file names; empty until the engine sets it.
    private static string projectFolder = "";

    public static void SetProjectFolder(string folder)
    {
        projectFolder = folder;
    }

    // The caller's stack, without this method.
    public static string ExtractStackTrace()
    {
        return ExtractFormattedStackTrace(new StackTrace(1, true));
    }

    public static string ExtractStringFromException(object exception)
    {
        string message;
        string stackTrace;
        ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
        return message + kLineSeparator + stackTrace;
    }

    // `message` is the innermost exception's type and message. `stackTrace` runs from the innermost exception's
    // frames out through each wrapper, each introduced by a "Rethrow as" line, and ends with the frames of the
    // current call.
    public static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                          out string stackTrace)
    {
        if (exceptionObject == null)
            throw new ArgumentException("ExtractStringFromExceptionInternal was given no exception.");
        Exception exception = exceptionObject as Exception;
        if (exception == null)
            throw new ArgumentException("ExtractStringFromExceptionInternal was given a non-exception.");

        StringBuilder builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
        message = "";
        string trace = "";
        for (Exception e = exception; e != null; e = e.InnerException)
        {
            string own = e.StackTrace ?? "";
            trace = trace.Length == 0 ? own : own + kLineSeparator + trace;
            string text = e.GetType().Name;
            string exceptionMessage = e.Message ?? "";
            if (exceptionMessage.Trim().Length != 0)
                text = text + ": " + exceptionMessage;
            message = text;
            if (e.InnerException != null)
                trace = "Rethrow as " + text + kLineSeparator + trace;
        }
        builder.Append(trace);
        builder.Append(kLineSeparator);
        builder.Append(ExtractFormattedStackTrace(new StackTrace(1, true)));
        stackTrace = builder.ToString();
    }

    // Frames without a method or a declaring type are left out; frames of Debug get no location.
    public static string ExtractFormattedStackTrace(StackTrace stackTrace)
    {
        StringBuilder builder = new StringBuilder(255);
        for (int i = 0; i < stackTrace.FrameCount; ++i)
        {
            StackFrame frame = stackTrace.GetFrame(i);
            MethodBase method = frame.GetMethod();
            if (method == null)
                continue;
            Type type = method.DeclaringType;
            if (type == null)
                continue;
            AppendMethod(builder, type, method);
            string file = frame.GetFileName();
            if (file != null && !IsLogType(type))
            {
                if (file.StartsWith(projectFolder, StringComparison.Ordinal))
                    file = file.Substring(projectFolder.Length);
                builder.Append(kLocationOpener);
                builder.Append(file);
                builder.Append(":");
                builder.Append(frame.GetFileLineNumber().ToString());
                builder.Append(kCloser);
            }
            builder.Append(kLineSeparator);
        }
        return builder.ToString();
    }

    private static void AppendMethod(StringBuilder builder, Type type, MethodBase method)
    {
        if (!string.IsNullOrEmpty(type.Namespace))
        {
            builder.Append(type.Namespace);
            builder.Append(".");
        }
        builder.Append(type.Name);
        builder.Append(":");
        builder.Append(method.Name);
        builder.Append("(");
        ParameterInfo[] parameters = method.GetParameters();
        for (int i = 0; i < parameters.Length; ++i)
        {
            if (i > 0)
                builder.Append(", ");
            builder.Append(parameters[i].ParameterType.Name);
        }
        builder.Append(kCloser);
    }

    // The log's own frames would point every message at the log.
    private static bool IsLogType(Type type)
    {
        return type.Name == "Debug" && type.Namespace == "VeltoEngine";
    }
}
}
