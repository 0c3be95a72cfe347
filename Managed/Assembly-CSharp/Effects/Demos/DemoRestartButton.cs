using VeltoEngine;

namespace Glimmer
{
// Starts its effects at start-up and again with one button.
public class DemoRestartButton : MonoBehaviour
{
    public EffectComponent[] effects;

    void Start()
    {
        RestartAll();
    }

    public void RestartAll()
    {
        if (effects == null)
            return;
        for (int i = 0; i < effects.Length; ++i)
        {
            if (effects[i] != null)
                effects[i].Activate();
        }
    }

    void OnGUI()
    {
        if (GUI.Button(new Rect(10, 80, 120, 20), "Restart"))
            RestartAll();
    }
}
}
