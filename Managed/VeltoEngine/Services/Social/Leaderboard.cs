namespace VeltoEngine.SocialPlatforms
{
// A request for a part of a leaderboard, and what came back for it.
public class Leaderboard
{
    bool m_Loading;
    Score m_LocalUserScore;
    uint m_MaxRange;
    Score[] m_Scores;
    string m_Title;
    string[] m_UserIDs;

    public Leaderboard()
    {
        id = SocialText.DefaultLeaderboardID;
        range = new Range(1, 10);
        userScope = UserScope.Global;
        timeScope = TimeScope.AllTime;
        m_Loading = false;
        m_LocalUserScore = new Score(id, 0);
        m_MaxRange = 0;
        m_Scores = new Score[0];
        m_Title = SocialText.DefaultLeaderboardID;
        m_UserIDs = new string[0];
    }

    public string id { get; set; }

    public UserScope userScope { get; set; }

    public Range range { get; set; }

    public TimeScope timeScope { get; set; }

    public bool loading
    {
        get { return GameCenter.GameCenterPlatform.IsLoading(this); }
    }

    public Score localUserScore
    {
        get { return m_LocalUserScore; }
    }

    public uint maxRange
    {
        get { return m_MaxRange; }
    }

    public Score[] scores
    {
        get { return m_Scores; }
    }

    public string title
    {
        get { return m_Title; }
    }

    // The players whose scores to load, or none for every player in the user scope.
    public void SetUserFilter(string[] userIDs)
    {
        m_UserIDs = userIDs;
    }

    public string[] GetUserFilter()
    {
        return m_UserIDs;
    }

    public void SetLocalUserScore(Score score)
    {
        m_LocalUserScore = score;
    }

    public void SetMaxRange(uint maxRange)
    {
        m_MaxRange = maxRange;
    }

    public void SetScores(Score[] scores)
    {
        m_Scores = scores;
    }

    public void SetTitle(string title)
    {
        m_Title = title;
    }

    public void LoadScores(System.Action<bool> callback)
    {
        GameCenter.GameCenterPlatform.LoadScores(this, callback);
    }

    public override string ToString()
    {
        return "ID: '" + id + "' LocalScore: '" + m_LocalUserScore + "' Loading: '" + m_Loading + "' Range: [" + range.from + "," +
               range.count + "] MaxRange: '" + m_MaxRange + "' Scores: '" + m_Scores.Length + "' UserScope: '" +
               userScope + "' TimeScope: '" + timeScope + "' UserFilter: '" + m_UserIDs.Length + "'";
    }
}
}
