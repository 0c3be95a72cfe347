namespace VeltoEngine.SocialPlatforms
{
// The player signed in on this device, with the friends last loaded.
public class LocalUser : UserProfile
{
    UserProfile[] m_Friends;
    bool m_Authenticated;
    bool m_Underage;

    public LocalUser()
    {
        m_Friends = new UserProfile[0];
        m_Authenticated = false;
        m_Underage = false;
    }

    public UserProfile[] friends
    {
        get { return m_Friends; }
    }

    public bool authenticated
    {
        get { return m_Authenticated; }
    }

    public bool underage
    {
        get { return m_Underage; }
    }

    public void SetFriends(UserProfile[] friends)
    {
        m_Friends = friends;
    }

    public void SetAuthenticated(bool value)
    {
        m_Authenticated = value;
    }

    public void SetUnderage(bool value)
    {
        m_Underage = value;
    }
}
}
