using VeltoEngine;

namespace Glimmer
{
// How the demo panel draws its rows and carries out its buttons.
public partial class DemoPanel
{
    void OnGUI()
    {
        GUI.Label(new Rect(150, 0, 350, 25), "Effects kit: pick an effect");
        GUI.Label(new Rect(200, 18, 200, 25), "Drag: orbit, wheel: zoom");
        scroll = GUI.BeginScrollView(new Rect(0, 0, 140, 600), scroll, new Rect(0, 0, 140, 750));
        int toggle = 0;
        for (int i = 0; i < DemoRowLayout.kCount; ++i)
        {
            DemoRowLayout layout = DemoRowLayout.rows[i];
            DemoPanelRow row = Row(i);
            string caption = row != null ? row.caption : "";
            if (layout.isToggle)
            {
                if (toggles != null && toggle < toggles.Length)
                {
                    toggles[toggle] = GUI.Toggle(layout.rect, toggles[toggle], caption);
                    if (toggles[toggle] && layout.action == DemoRowAction.RunWithHint)
                        ShowHint();
                }
                ++toggle;
            }
            else if (GUI.Button(layout.rect, caption) && row != null)
            {
                Press(layout, row);
            }
        }
        GUI.EndScrollView();
    }

    void Press(DemoRowLayout layout, DemoPanelRow row)
    {
        switch (layout.action)
        {
        case DemoRowAction.HintThenActivate:
            ShowHint();
            StartRow(row);
            break;
        case DemoRowAction.ActivateWithExtras:
            if (row.effect != null)
                row.effect.Activate();
            SwitchExtras(true);
            break;
        case DemoRowAction.ActivateWithTargetAndExtras:
            if (row.effect != null)
            {
                row.effect.Activate();
                row.effect.SetCollisionTarget(collisionTarget);
            }
            SwitchExtras(true);
            break;
        case DemoRowAction.LaunchThenMove:
            Launch(row.effect, layout.launchPosition, false);
            break;
        case DemoRowAction.MoveThenLaunch:
            Launch(row.effect, layout.launchPosition, true);
            break;
        default:
            StartRow(row);
            break;
        }
    }

    static void Launch(EffectComponent effect, Vector3 position, bool moveFirst)
    {
        if (effect == null)
            return;
        if (moveFirst)
            effect.transform.position = position;
        effect.Activate();
        if (!moveFirst)
            effect.transform.position = position;
        DemoLauncher launcher = effect.GetComponent<DemoLauncher>();
        if (launcher != null)
            launcher.ResetLaunch();
    }
}
}
