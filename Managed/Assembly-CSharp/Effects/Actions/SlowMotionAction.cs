using VeltoEngine;

namespace Glimmer
{
// Slows the whole game down once the start time has passed, for a length of unscaled seconds; after the end time the
// time scale is held at 1. The effect's clock runs on scaled time, so the slow period is measured by dividing by the
// scale.
public class SlowMotionAction : TimedAction
{
    public bool fired;

    public SlowMotionAction(TimedActionComponent owner) : base(TimedActionKind.SlowMotion, owner)
    {
    }

    public override void Update(float deltaTime)
    {
        if (stopped)
            return;
        elapsed += deltaTime;
        if (HasStarted && !fired)
        {
            Time.timeScale = owner.slowTimeScale;
            fired = true;
        }
        if (!HasEnded)
        {
            if (fired && (elapsed - owner.startTime) / owner.slowTimeScale > owner.slowDuration)
            {
                Time.timeScale = 1f;
                stopped = true;
            }
        }
        else
        {
            Time.timeScale = 1f;
        }
    }

    public override void Reset()
    {
        elapsed = 0f;
        fired = false;
        stopped = false;
        Time.timeScale = 1f;
    }
}
}
