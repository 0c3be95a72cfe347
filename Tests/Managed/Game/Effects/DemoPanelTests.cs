using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Glimmer;

namespace Game.Tests.Effects
{
// The demo panel's toggles keep their targets running, the hint goes after five seconds, and the extra objects of the
// collision demos go once neither collision effect runs.
public class DemoPanelTests
{
    static EffectComponent Effect(string name)
    {
        EffectComponent effect;
        ParticleLayer layer = EffectStage.NewLayer(name, EffectStage.NewMaterial(name), out effect);
        layer.maxNodes = 1;
        effect.Initialize();
        return effect;
    }

    static DemoPanel Panel()
    {
        DemoPanel panel = new GameObject("Panel").AddComponent<DemoPanel>();
        for (int i = 0; i < panel.rows.Length; ++i)
            panel.rows[i] = new DemoPanelRow();
        return panel;
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator AToggleRunsItsTargetWhileOnAndStopsItWhenOff()
    {
        DemoPanel panel = Panel();
        EffectComponent effect = Effect("Toggled");
        effect.gameObject.SetActive(false);
        var plain = new GameObject("Plain");
        // Row 2 is the second toggle, row 3 the third.
        panel.rows[1].effect = effect;
        panel.rows[2].target = plain;
        panel.toggles[1] = true;
        yield return null;
        Assert.IsTrue(effect.gameObject.activeSelf, "started");
        Assert.IsFalse(plain.activeSelf, "its toggle is off");
        effect.gameObject.SetActive(false);
        yield return null;
        Assert.IsTrue(effect.gameObject.activeSelf, "started again once it finished");
        panel.toggles[1] = false;
        panel.toggles[2] = true;
        yield return null;
        Assert.IsFalse(effect.gameObject.activeSelf, "stopped");
        Assert.IsTrue(plain.activeSelf);
    }

    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheHintAndTheExtrasGoAway()
    {
        DemoPanel panel = Panel();
        var hint = new GameObject("Hint");
        panel.hint = hint.transform;
        var extras = new GameObject("Extras");
        new GameObject("Extra").transform.parent = extras.transform;
        panel.extraObjects = extras.transform;
        EffectComponent collision = Effect("Collision");
        panel.rows[DemoRowLayout.kCollisionRow].effect = collision;
        yield return null;
        Assert.IsTrue(extras.activeSelf, "the collision effect runs");
        collision.gameObject.SetActive(false);
        yield return null;
        Assert.IsFalse(extras.activeSelf);
        Assert.IsFalse(extras.transform.GetChild(0).gameObject.activeSelf, "the children too");

        float shown = Play.time;
        panel.hintTimer = 0f;
        while (hint.activeSelf)
            yield return null;
        Assert.Greater(Play.time - shown, DemoPanel.kHintSeconds - 0.1f);
        Assert.Less(Play.time - shown, DemoPanel.kHintSeconds + 0.2f);
    }
}
}
