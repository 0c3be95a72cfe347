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

        float shown = VeltoEngine.Testing.Play.time;
        panel.hintTimer = 0f;
        while (hint.activeSelf)
            yield return null;
        Assert.Greater(VeltoEngine.Testing.Play.time - shown, DemoPanel.kHintSeconds - 0.1f);
        Assert.Less(VeltoEngine.Testing.Play.time - shown, DemoPanel.kHintSeconds + 0.2f);
    }

    // Pressed by the mouse, the two collision buttons start their effects and switch the extra objects on; the second
    // also aims its effect at the panel's collision target, the first leaves its own aim alone.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator TheCollisionButtonsStartTheirEffectsAndTheSecondAimsAtTheTarget()
    {
        DemoPanel panel = Panel();
        var extras = new GameObject("Extras");
        extras.SetActive(false);
        panel.extraObjects = extras.transform;
        panel.collisionTarget = new GameObject("Target").transform;
        var effects = new EffectComponent[2];
        var layers = new ParticleLayer[2];
        for (int i = 0; i < 2; ++i)
        {
            layers[i] = EffectStage.NewLayer("Collision" + i, EffectStage.NewMaterial("Collision" + i), out effects[i]);
            layers[i].maxNodes = 1;
            layers[i].collisionEnabled = true;
            effects[i].Initialize();
            effects[i].gameObject.SetActive(false);
            panel.rows[DemoRowLayout.kCollisionRow + i].effect = effects[i];
        }
        GuiScript.Add(() => { });
        yield return null;
        for (int i = 0; i < 2; ++i)
        {
            Vector2 button = GuiScript.Centre(DemoRowLayout.rows[DemoRowLayout.kCollisionRow + i].rect);
            GuiScript.Queue(EventType.MouseDown, button.x, button.y, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            GuiScript.Queue(EventType.MouseUp, button.x, button.y, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            yield return null;
            Assert.IsTrue(effects[i].gameObject.activeSelf, "button " + i + " starts its effect");
            Assert.IsTrue(extras.activeSelf, "button " + i + " switches the extras on");
        }
        Assert.IsNull(layers[0].collisionTarget, "the first button aims nowhere");
        Assert.AreSame(panel.collisionTarget, layers[1].collisionTarget, "the second aims at the panel's target");
    }
}
}
