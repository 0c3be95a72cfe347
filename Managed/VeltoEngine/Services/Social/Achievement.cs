using System;

namespace VeltoEngine.SocialPlatforms
{
// The local player's progress on one achievement.
public class Achievement
{
    bool m_Completed;
    bool m_Hidden;
    DateTime m_LastReportedDate;

    public Achievement(string id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
    {
        this.id = id;
        this.percentCompleted = percentCompleted;
        m_Completed = completed;
        m_Hidden = hidden;
        m_LastReportedDate = lastReportedDate;
    }

    public Achievement(string id, double percent)
    {
        this.id = id;
        percentCompleted = percent;
        m_Completed = false;
        m_Hidden = false;
        m_LastReportedDate = DateTime.MinValue;
    }

    public Achievement() : this(SocialText.DefaultAchievementID, 0.0)
    {
    }

    public string id { get; set; }

    public double percentCompleted { get; set; }

    public bool completed
    {
        get { return m_Completed; }
    }

    public bool hidden
    {
        get { return m_Hidden; }
    }

    public DateTime lastReportedDate
    {
        get { return m_LastReportedDate; }
    }

    public void ReportProgress(Action<bool> callback)
    {
        GameCenter.GameCenterPlatform.ReportProgress(id, percentCompleted, callback);
    }

    public override string ToString()
    {
        return id + SocialText.Separator + percentCompleted + SocialText.Separator + completed + SocialText.Separator +
               hidden + SocialText.Separator + lastReportedDate;
    }
}
}
