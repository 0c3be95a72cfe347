using System;
using System.Collections;
using System.Collections.Generic;
using VeltoEngine;
using VeltoEngine.Testing;

// Outside the engine's namespace, as a game's script is, so that the log names this file for its frames.
namespace VeltoEngineTests
{
// The script of the game object Wings of the level Scripted/Rehearsal. It writes down every message it gets, and each
// point at which its Start, a coroutine, goes on after a wait of each kind, with the frame: "After null 4". Its last
// step throws.
public class Stagehand : MonoBehaviour
{
    public static readonly List<string> cues = new List<string>();
    // The line of the throw below, which the log must name.
    public const int ThrowLine = 47;

    public static void Cue(string what)
    {
        cues.Add(what + " " + Play.frame);
    }

    void Awake() { Cue("Awake"); }
    void OnEnable() { Cue("OnEnable"); }
    void FixedUpdate() { Cue("FixedUpdate"); }
    void Update() { Cue("Update"); }
    void LateUpdate() { Cue("LateUpdate"); }
    void OnDisable() { Cue("OnDisable"); }
    void OnDestroy() { Cue("OnDestroy"); }

    IEnumerator Start()
    {
        Cue("Start");
        yield return null;
        Cue("After null");
        yield return new WaitForSeconds(0.1f);
        Cue("After seconds");
        yield return new WaitForFixedUpdate();
        Cue("After fixed step");
        yield return new WaitForEndOfFrame();
        Cue("After end of frame");
        yield return StartCoroutine(Inner());
        Cue("After nested");
        yield return null;
        Cue("Throws");
        throw new InvalidOperationException("the curtain stuck");
    }

    IEnumerator Inner()
    {
        Cue("Inner");
        yield return null;
        Cue("Inner done");
    }
}
}
