using System.Runtime.InteropServices;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
// The local player's progress on an achievement as the engine hands it over; the engine fills the fields by name.
[StructLayout(LayoutKind.Sequential)]
#pragma warning disable 649
public struct GcAchievementData
{
    public string m_Identifier;
    public double m_PercentCompleted;
    public int m_Completed;
    public int m_Hidden;
    // Whole seconds since 1970.
    public int m_LastReportedDate;

    public Achievement ToAchievement()
    {
        return new Achievement(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                               SocialText.FromServiceSeconds(m_LastReportedDate));
    }
}
#pragma warning restore 649
}
