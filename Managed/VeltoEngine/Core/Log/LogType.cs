namespace VeltoEngine
{
// What kind of message the log callback receives.
public enum LogType
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
}
}
