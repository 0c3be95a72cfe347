using System.Runtime.InteropServices;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
// A player as the engine hands one over; the engine fills the fields by name.
[StructLayout(LayoutKind.Sequential)]
#pragma warning disable 649
public struct GcUserProfileData
{
    public string m_UserName;
    public string m_UserID;
    public int m_IsFriend;
    public Texture2D m_Image;

    public UserProfile ToUserProfile()
    {
        return new UserProfile(m_UserName, m_UserID, m_IsFriend == 1, UserState.Offline, m_Image);
    }
}
#pragma warning restore 649
}
