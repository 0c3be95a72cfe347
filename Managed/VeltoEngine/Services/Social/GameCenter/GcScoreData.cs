using System.Runtime.InteropServices;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
// A score as the engine hands one over, its 64-bit value in two halves; the engine fills the fields by name.
[StructLayout(LayoutKind.Sequential)]
#pragma warning disable 649
public struct GcScoreData
{
    public string m_Category;
    public int m_ValueLow;
    public int m_ValueHigh;
    // Whole seconds since 1970.
    public int m_Date;
    public string m_FormattedValue;
    public string m_PlayerID;
    public int m_Rank;

    public long value
    {
        get { return ((long)m_ValueHigh << 32) + (uint)m_ValueLow; }
    }

    public Score ToScore()
    {
        return new Score(m_Category, value, m_PlayerID, SocialText.FromServiceSeconds(m_Date), m_FormattedValue,
                         m_Rank);
    }
}
#pragma warning restore 649
}
