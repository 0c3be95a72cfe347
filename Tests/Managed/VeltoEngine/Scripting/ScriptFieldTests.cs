using NUnit.Framework;

namespace VeltoEngine.Tests
{
// The level Scripted/Rehearsal, loaded from its file: the podium's Conductor has every kind of field set, the stage
// holds a Soloist that refers back to it.
public class ScriptFieldTests
{
    Conductor podium;
    Soloist stage;

    [SetUp]
    public void LoadRehearsal()
    {
        Assert.IsTrue(Levels.Load("Rehearsal"));
        FindPerformers();
    }

    // Also for the tests that load the level on the loading thread, which then run these tests' checks.
    public void FindPerformers()
    {
        podium = null;
        stage = null;
        foreach (Conductor found in Object.FindObjectsOfType(typeof(Conductor)))
        {
            if (found.name == "Podium")
                podium = found;
            else if (found.name == "Stage")
                stage = (Soloist)found;
        }
        Assert.IsNotNull(podium);
        Assert.IsNotNull(stage);
    }

    [Test]
    public void NumbersTextsAndEnumsArriveAsWritten()
    {
        Assert.AreEqual(96, podium.tempo);
        Assert.AreEqual(0.25f, podium.swing);
        Assert.AreEqual(-1.5, podium.offset);
        Assert.IsFalse(podium.countIn);
        Assert.AreEqual(9, podium.channel);
        Assert.AreEqual("Ode", podium.title);
        Assert.AreEqual(Dynamics.Fortissimo, podium.dynamics);
    }

    [Test]
    public void FieldsLeftOutKeepTheirDefaults()
    {
        Assert.AreEqual(60, stage.tempo);
        Assert.IsTrue(stage.countIn);
        Assert.AreEqual("untitled", stage.title);
        Assert.AreEqual(2, stage.encore);
    }

    [Test]
    public void OnlyStoredFieldsAreStored()
    {
        Assert.AreEqual(4, podium.Kept);
        Assert.AreEqual(5, podium.transient);
        Assert.AreEqual(7, podium.unsaved);
        Assert.IsNull(podium.sketch);
        Assert.IsNull(podium.readings);
        CollectionAssert.AreEqual(new[] { 0.5 }, podium.samples);
    }

    [Test]
    public void EngineValuesArriveAsWritten()
    {
        Assert.AreEqual(new Vector3(1, 2, 3), podium.spot);
        Assert.AreEqual(new Color(1, 0, 0, 0.5f), podium.tint);
        Assert.AreEqual(4.0f, podium.frame.width);
        Assert.AreEqual(3.0f, podium.frame.height);
        Assert.AreEqual(6, (int)podium.lanes);
        Assert.AreEqual(2, podium.path.Length);
        Assert.AreEqual(new Vector2(2, 3), podium.path[1]);
    }

    [Test]
    public void NestedClassesNestWithTheirArrays()
    {
        Assert.AreEqual("rise", podium.verse.lyric);
        Assert.AreEqual(4, podium.verse.bars);
        Assert.AreEqual("fall", podium.verse.answer.lyric);
        Assert.AreEqual(2, podium.verse.answer.bars);
        Assert.AreEqual(2, podium.verse.cues.Length);
        Assert.AreEqual(1.5f, podium.verse.cues[0].beat);
        Assert.IsTrue(podium.verse.cues[0].accent);
        Assert.IsFalse(podium.verse.cues[1].accent);
        Assert.IsNull(podium.verse.self);
        // Left out, yet made: no stored nested object is null after a load.
        Assert.IsNotNull(stage.verse);
        Assert.AreEqual("", stage.verse.lyric);
    }

    [Test]
    public void ArraysAndListsHoldExactlyTheirElements()
    {
        CollectionAssert.AreEqual(new[] { 1, 0, 1, 1 }, podium.pattern);
        CollectionAssert.AreEqual(new[] { "la", "", "li" }, podium.lyrics);
        CollectionAssert.AreEqual(new[] { 0.5f, 1.0f }, podium.levels);
        Assert.AreEqual(1, podium.cues.Count);
        Assert.AreEqual(3.0f, podium.cues[0].beat);
        Assert.AreEqual(0, stage.pattern.Length);
        Assert.AreEqual(0, stage.levels.Count);
    }

    [Test]
    public void ReferencesReachObjectsOfThisFileAndOthers()
    {
        Assert.AreSame(stage, podium.partner);
        Assert.AreSame(podium, stage.partner);
        Assert.AreEqual("Red", podium.swatch.name);
        Assert.AreEqual("Player", podium.prefab.name);
        Assert.AreEqual(2, podium.holders.Length);
        Assert.AreEqual("Stage", podium.holders[0].name);
        Assert.IsNull(podium.holders[1]);
        Assert.IsNull(stage.swatch);
    }

    [Test]
    public void CurvesAndGradientsKeepTheirKeys()
    {
        Keyframe[] keys = podium.fade.keys;
        Assert.AreEqual(2, keys.Length);
        Assert.AreEqual(1.0f, keys[1].time);
        Assert.AreEqual(2.0f, keys[1].value);
        Assert.AreEqual(2.0f, keys[0].outSlope);
        Assert.AreEqual(0, stage.fade.length);

        GradientAlphaKey[] alphas = podium.glow.alphaKeys;
        Assert.AreEqual(3, alphas.Length);
        Assert.AreEqual(128 / 255.0f, alphas[1].alpha, 1e-6f);
        Assert.AreEqual(32768 / 65535.0f, alphas[1].time, 1e-6f);
        Assert.AreEqual(2, stage.glow.alphaKeys.Length);
    }

    [Test]
    public void AListIsCopiedWithExactlyItsElements()
    {
        stage.levels = new System.Collections.Generic.List<float>(8) { 1, 2, 3 };

        Soloist copy = (Soloist)Object.Instantiate(stage);

        CollectionAssert.AreEqual(new[] { 1.0f, 2.0f, 3.0f }, copy.levels);
        Assert.AreEqual(3, copy.levels.Capacity);
    }

    // The copy's own array, made by its constructor with another length, gives way to one of the stored length.
    [Test]
    public void ACopyHoldsExactlyTheElementsOfAnArrayOfNestedObjects()
    {
        var sheet = (CueSheet)VeltoEngine.Testing.Play.AddScript("Sheet", typeof(CueSheet));
        sheet.cues = new[] { new Cue { beat = 1 }, new Cue { beat = 2 } };

        var copy = (CueSheet)Object.Instantiate(sheet);

        CollectionAssert.AreEqual(new[] { 1.0f, 2.0f }, System.Array.ConvertAll<Cue, float>(copy.cues, cue => cue.beat));
    }

    // A stored element whose constructor throws is logged, and the copy goes on.
    [Test]
    public void AnElementWhoseConstructorThrowsIsLoggedAndTheCopyGoesOn()
    {
        var sheet = (FragileSheet)VeltoEngine.Testing.Play.AddScript("Sheet", typeof(FragileSheet));
        sheet.cues = new[] { new FragileCue { beat = 1 }, new FragileCue { beat = 2 } };
        VeltoEngine.Testing.Play.CaptureLog();

        FragileCue.armed = true;
        FragileSheet copy;
        try
        {
            copy = (FragileSheet)Object.Instantiate(sheet);
        }
        finally
        {
            FragileCue.armed = false;
        }

        CollectionAssert.AreEqual(new[] { 1.0f, 2.0f },
                                  System.Array.ConvertAll<FragileCue, float>(copy.cues, cue => cue.beat));
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.EqualTo("InvalidOperationException: cracked"));
    }

    [Test]
    public void AnInstantiatedScriptCarriesItsFields()
    {
        Soloist copy = (Soloist)Object.Instantiate(stage);

        Assert.AreNotSame(stage, copy);
        Assert.AreEqual(2, copy.encore);
        Assert.AreSame(podium, copy.partner);
        Assert.AreNotSame(stage.verse, copy.verse);
    }
}

public class CueSheet : MonoBehaviour
{
    public Cue[] cues = { new Cue(), new Cue(), new Cue() };
}

// Its elements cannot be made while the cue is armed.
public class FragileSheet : MonoBehaviour
{
    public FragileCue[] cues;
}

[System.Serializable]
public class FragileCue
{
    public static bool armed;
    public float beat;

    public FragileCue()
    {
        if (armed)
            throw new System.InvalidOperationException("cracked");
    }
}
}
