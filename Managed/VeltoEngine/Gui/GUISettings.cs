using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The text cursor and selection settings of one skin.
[Serializable]
public sealed class GUISettings
{
    [SerializeField]
    bool m_DoubleClickSelectsWord = true;
    [SerializeField]
    bool m_TripleClickSelectsLine = true;
    [SerializeField]
    Color m_CursorColor = Color.white;
    // Negative: the platform's period.
    [SerializeField]
    float m_CursorFlashSpeed = -1;
    [SerializeField]
    Color m_SelectionColor = new Color(0.5f, 0.5f, 1.0f, 1.0f);

    public bool doubleClickSelectsWord
    {
        get { return m_DoubleClickSelectsWord; }
    }

    public bool tripleClickSelectsLine
    {
        get { return m_TripleClickSelectsLine; }
    }

    public Color cursorColor
    {
        get { return m_CursorColor; }
    }

    public float cursorFlashSpeed
    {
        get
        {
            if (m_CursorFlashSpeed >= 0)
                return m_CursorFlashSpeed;
            return Internal_GetCursorFlashSpeed();
        }
    }

    public Color selectionColor
    {
        get { return m_SelectionColor; }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float Internal_GetCursorFlashSpeed();
}
}
