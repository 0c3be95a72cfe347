using System.Runtime.InteropServices;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
// An achievement's description as the engine hands one over; the engine fills the fields by name.
[StructLayout(LayoutKind.Sequential)]
#pragma warning disable 649
public struct GcAchievementDescriptionData
{
    public string m_Identifier;
    public string m_Title;
    public Texture2D m_Image;
    public string m_AchievedDescription;
    public string m_UnachievedDescription;
    public int m_Hidden;
    public int m_Points;

    public AchievementDescription ToAchievementDescription()
    {
        return new AchievementDescription(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                          m_UnachievedDescription, m_Hidden != 0, m_Points);
    }
}
#pragma warning restore 649
}
