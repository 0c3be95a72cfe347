namespace VeltoEngine.SocialPlatforms
{
// What the game says of one achievement: its texts, image and worth.
public class AchievementDescription
{
    Texture2D m_Image;
    string m_AchievedDescription;
    string m_UnachievedDescription;
    bool m_Hidden;
    int m_Points;

    public AchievementDescription(string id, string title, Texture2D image, string achievedDescription,
                                  string unachievedDescription, bool hidden, int points)
    {
        this.id = id;
        this.title = title;
        m_Image = image;
        m_AchievedDescription = achievedDescription;
        m_UnachievedDescription = unachievedDescription;
        m_Hidden = hidden;
        m_Points = points;
    }

    public string id { get; set; }

    public string title { get; set; }

    public Texture2D image
    {
        get { return m_Image; }
    }

    public string achievedDescription
    {
        get { return m_AchievedDescription; }
    }

    public string unachievedDescription
    {
        get { return m_UnachievedDescription; }
    }

    public bool hidden
    {
        get { return m_Hidden; }
    }

    public int points
    {
        get { return m_Points; }
    }

    public void SetImage(Texture2D image)
    {
        m_Image = image;
    }

    public override string ToString()
    {
        return id + SocialText.Separator + title + SocialText.Separator + achievedDescription + SocialText.Separator +
               unachievedDescription + SocialText.Separator + points + SocialText.Separator + hidden;
    }
}
}
