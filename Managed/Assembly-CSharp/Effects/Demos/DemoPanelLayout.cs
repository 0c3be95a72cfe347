using VeltoEngine;

namespace Glimmer
{
// What a row of the demo panel does when its button is pressed, or while its toggle is on.
public enum DemoRowAction
{
    // A toggle: its effect, group or object runs while the toggle is on and is stopped while it is off.
    Run,
    // A toggle that also keeps the hint up while it is on.
    RunWithHint,
    Activate,
    HintThenActivate,
    // The collision demo effect, with the extra objects switched on.
    ActivateWithExtras,
    // The same, colliding with the panel's collision target.
    ActivateWithTargetAndExtras,
    // A launcher moved after it is activated, or before.
    LaunchThenMove,
    MoveThenLaunch,
}

// The panel's 36 rows: where each is drawn, whether it is a toggle or a button, and what it does.
public struct DemoRowLayout
{
    public Rect rect;
    public bool isToggle;
    public DemoRowAction action;
    public Vector3 launchPosition;

    public DemoRowLayout(float y, float width, bool isToggle, DemoRowAction action, float launchZ = 0f)
    {
        rect = new Rect(10, y, width, 20);
        this.isToggle = isToggle;
        this.action = action;
        launchPosition = new Vector3(0f, 0f, launchZ);
    }

    public const int kCount = 36;
    public const int kCollisionRow = 9;
    public const int kCollisionTargetRow = 10;

    public static readonly DemoRowLayout[] rows = {
        new DemoRowLayout(0, 80, true, DemoRowAction.Run),
        new DemoRowLayout(20, 80, true, DemoRowAction.Run),
        new DemoRowLayout(40, 80, true, DemoRowAction.Run),
        new DemoRowLayout(60, 80, true, DemoRowAction.Run),
        new DemoRowLayout(100, 80, true, DemoRowAction.Run),
        new DemoRowLayout(120, 80, true, DemoRowAction.Run),
        new DemoRowLayout(140, 120, true, DemoRowAction.Run),
        new DemoRowLayout(160, 120, true, DemoRowAction.Run),
        new DemoRowLayout(80, 120, false, DemoRowAction.HintThenActivate),
        new DemoRowLayout(190, 80, false, DemoRowAction.ActivateWithExtras),
        new DemoRowLayout(210, 80, false, DemoRowAction.ActivateWithTargetAndExtras),
        new DemoRowLayout(240, 80, false, DemoRowAction.LaunchThenMove, 50f),
        new DemoRowLayout(260, 80, false, DemoRowAction.LaunchThenMove, 40f),
        new DemoRowLayout(280, 80, false, DemoRowAction.LaunchThenMove, 40f),
        new DemoRowLayout(300, 80, false, DemoRowAction.MoveThenLaunch, 40f),
        new DemoRowLayout(330, 80, false, DemoRowAction.HintThenActivate),
        new DemoRowLayout(350, 80, false, DemoRowAction.Activate),
        new DemoRowLayout(370, 80, false, DemoRowAction.Activate),
        new DemoRowLayout(390, 120, true, DemoRowAction.RunWithHint),
        new DemoRowLayout(410, 120, true, DemoRowAction.Run),
        new DemoRowLayout(430, 120, true, DemoRowAction.Run),
        new DemoRowLayout(450, 100, false, DemoRowAction.Activate),
        new DemoRowLayout(470, 120, true, DemoRowAction.Run),
        new DemoRowLayout(490, 120, true, DemoRowAction.Run),
        new DemoRowLayout(510, 120, true, DemoRowAction.Run),
        new DemoRowLayout(530, 100, false, DemoRowAction.Activate),
        new DemoRowLayout(550, 120, true, DemoRowAction.Run),
        new DemoRowLayout(570, 80, false, DemoRowAction.HintThenActivate),
        new DemoRowLayout(590, 120, true, DemoRowAction.Run),
        new DemoRowLayout(610, 120, true, DemoRowAction.Run),
        new DemoRowLayout(630, 120, true, DemoRowAction.Run),
        new DemoRowLayout(650, 120, true, DemoRowAction.Run),
        new DemoRowLayout(670, 120, false, DemoRowAction.Activate),
        new DemoRowLayout(690, 120, true, DemoRowAction.Run),
        new DemoRowLayout(710, 120, true, DemoRowAction.Run),
        new DemoRowLayout(730, 120, true, DemoRowAction.Run),
    };
}
}
