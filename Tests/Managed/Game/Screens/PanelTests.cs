using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Game.Tests.Widgets;

namespace Game.Tests.Screens
{
// The panel registry loading panel scenes beside a screen, and a popup opened by the registry and closed by a tap on
// its close button through the event camera. The screen underneath is an object holding the main camera; the stage's
// own camera carries the event camera, so that hiding the screen leaves touches working.
public class PanelTests : ScreenTest
{
    const string kPanel = "ScreenPanel";
    const float kHiddenY = -600f;

    EventStage scene;
    GameObject screen;
    PanelRegistry registry;

    [SetUp]
    public void SetUp()
    {
        scene = EventStage.Open();
        screen = new GameObject("Screen");
        var eye = new GameObject("ScreenCamera", typeof(Camera));
        eye.transform.parent = screen.transform;
        eye.tag = "MainCamera";
        registry = new GameObject("Registry").AddComponent<PanelRegistry>();
    }

    [TearDown]
    public void TearDown()
    {
        foreach (PopupWindow each in Object.FindObjectsOfType(typeof(PopupWindow)))
            Object.DestroyImmediate(each.gameObject);
        PanelRegistry.ClearInstance();
        Object.DestroyImmediate(registry.gameObject);
        Object.DestroyImmediate(screen);
        scene.Close();
    }

    IEnumerable Load(params string[] names)
    {
        registry.panelNames = names;
        registry.StartLoading();
        registry.StartLoading();
        // The scenes load on the loading thread.
        foreach (object frame in Wait.Until(() => registry.panels.Count >= names.Length, "every panel loaded"))
            yield return frame;
        Assert.AreEqual(names.Length, registry.panels.Count, "every panel loaded");
    }

    static Transform Child(GameObject panel, string name)
    {
        return panel.transform.Find(name);
    }

    static CameraClearFlags UiCameraClearing(GameObject panel)
    {
        return Child(panel, ScreenTexts.UiCameraName).camera.clearFlags;
    }

    IEnumerable Until(System.Func<bool> done, string what)
    {
        for (int frame = 0; frame < 120 && !done(); ++frame)
            yield return null;
        Assert.IsTrue(done(), what);
    }

    // A scene that fails to load and one without a popup window keep their places, so the later panel is still found
    // by its name; one load runs however often loading is asked for. A loaded popup starts hidden and closed.
    [PlayTest]
    public IEnumerator PanelsKeepTheirPlacesAndStartClosed()
    {
        Play.CaptureLog();
        Assert.AreSame(registry, PanelRegistry.Instance);
        Assert.AreSame(screen.transform.GetChild(0).gameObject, registry.uiCameraObject);
        foreach (object frame in Load("LoosePanel", "Nowhere", kPanel))
            yield return frame;
        for (int i = 0; i < 20; ++i)
            yield return null;
        Assert.AreEqual(3, registry.panels.Count, "one load coroutine");

        Assert.IsNull(registry.GetAt(0));
        Assert.IsNull(registry.Get("Nowhere"));
        Assert.IsNull(GameObject.Find("LoosePanel"), "a panel without a popup window is destroyed");
        GameObject panel = registry.Get(kPanel);
        Assert.IsNotNull(panel);
        Assert.AreEqual(kPanel, panel.name);
        Assert.AreEqual(2, registry.IndexOf(kPanel));
        Assert.AreEqual(-1, registry.IndexOf("Unlisted"));
        Assert.AreEqual(-1, registry.IndexOf(kPanel.ToLowerInvariant()), "names match exactly, case and all");
        Assert.IsNull(registry.Show("Unlisted"));
        Assert.IsNull(registry.GetAt(3));
        Assert.IsFalse(Child(panel, "Body").gameObject.activeSelf);
        Assert.AreEqual(kHiddenY, panel.transform.localPosition.y);
        Assert.AreEqual(CameraClearFlags.Depth, UiCameraClearing(panel));
        Assert.AreSame(screen, panel.GetComponent<PopupWindow>().screenRoot);
        Assert.IsTrue(screen.activeSelf);
    }

    // Opened at once a popup hides the screen underneath and covers it; revealed, the screen comes back; closed at once,
    // the popup hides. Without popup windows the registry loads nothing, and a panel it shows keeps its children as
    // they are; a name listed twice finds its first place. The registry is the screens' until it is cleared, and a
    // screen reads its messages' overlay from its scene data.
    [PlayTest]
    public IEnumerator PopupsOpenAndCloseAtOnceAndARegistryCanDoWithoutThem()
    {
        foreach (object frame in Load(kPanel))
            yield return frame;
        GameObject panel = registry.Get(kPanel);
        var popup = panel.GetComponent<PopupWindow>();
        popup.OpenNow();
        Assert.IsTrue(Child(panel, "Body").gameObject.activeSelf);
        Assert.IsFalse(screen.activeSelf, "the screen underneath goes at once");
        Assert.AreEqual(CameraClearFlags.SolidColor, UiCameraClearing(panel));
        GameObject uiCamera = Child(panel, ScreenTexts.UiCameraName).gameObject;
        uiCamera.SetActive(false);
        popup.RevealScreen();
        uiCamera.SetActive(true);
        Assert.IsTrue(screen.activeSelf);
        Assert.AreEqual(CameraClearFlags.Depth, UiCameraClearing(panel), "also a UI camera that is off");
        popup.OpenNow();
        popup.CloseNow();
        Assert.AreEqual(CameraClearFlags.Depth, UiCameraClearing(panel));
        Assert.IsFalse(Child(panel, "Body").gameObject.activeSelf);
        popup.RevealScreen();

        registry.usePopupWindows = false;
        Assert.AreSame(panel, registry.Show(kPanel));
        Assert.IsFalse(Child(panel, "Body").gameObject.activeSelf, "the children are the popup's to show");
        registry.panelNames = new[] { kPanel, "Other", kPanel };
        Assert.AreEqual(0, registry.IndexOf(kPanel), "the first of a name listed twice");

        var plain = new GameObject("Plain").AddComponent<PanelRegistry>();
        plain.usePopupWindows = false;
        plain.panelNames = new[] { "LoosePanel" };
        plain.StartLoading();
        Assert.IsTrue(plain.loadBegun);
        for (int i = 0; i < 20; ++i)
            yield return null;
        Assert.AreEqual(0, plain.panels.Count);
        Assert.IsNull(GameObject.Find("LoosePanel"), "no scene loaded");
        Assert.AreSame(plain, PanelRegistry.Instance, "the last one woken");
        PanelRegistry.ClearInstance();
        Assert.IsNull(PanelRegistry.Instance);
        PanelRegistry.Instance = registry;
        Assert.AreSame(registry, PanelRegistry.Instance);
        Object.DestroyImmediate(plain.gameObject);

        var screenObject = new GameObject("Menu");
        ScreenBase overlay = screenObject.AddComponent<ScreenBase>();
        ScreenController controller = screenObject.AddComponent<ScreenController>();
        controller.messageOverlay = overlay;
        Assert.AreSame(overlay, controller.MessageOverlay);
        Object.DestroyImmediate(screenObject);
    }

    // Shown by the registry, the popup slides in and then hides the screen and clears its camera; a tap on its close
    // button slides it out, bringing the screen back as the slide begins, and closes it at the end.
    [PlayTest]
    public IEnumerator APopupOpensOverTheScreenAndATapClosesIt()
    {
        foreach (object frame in Load(kPanel))
            yield return frame;
        GameObject panel = registry.Get(kPanel);
        TestQuad button = scene.AddButton("Close", Vector2.zero, new Vector2(20f, 10f), Color.gray, 1, panel.transform);
        button.gameObject.AddComponent<PopupCloseButton>();
        // Only the UI cameras change their clearing; another camera of the panel keeps its own.
        var other = new GameObject("SceneryCamera", typeof(Camera));
        other.transform.parent = panel.transform;
        other.camera.clearFlags = CameraClearFlags.Skybox;
        other.SetActive(false);
        PopupWindow popup = panel.GetComponent<PopupWindow>();

        Assert.AreSame(panel, registry.Show(kPanel));
        Assert.IsTrue(popup.IsOpen());
        Assert.IsTrue(Child(panel, "Body").gameObject.activeSelf);
        foreach (object frame in Until(() => !screen.activeSelf, "the screen underneath hides"))
            yield return frame;
        Assert.AreEqual(0f, panel.transform.localPosition.y, "ends exactly at the shown place");
        Assert.AreEqual(CameraClearFlags.SolidColor, UiCameraClearing(panel));
        Assert.AreEqual(CameraClearFlags.Skybox, other.camera.clearFlags, "not a UI camera");

        foreach (object frame in ToggleTests.Tap(0f, 0f))
            yield return frame;
        foreach (object frame in Until(() => screen.activeSelf, "the screen comes back as the slide begins"))
            yield return frame;
        Assert.IsTrue(Child(panel, "Body").gameObject.activeSelf, "still sliding");
        Assert.IsFalse(popup.IsOpen(), "no longer open once its slide-out began");
        foreach (object frame in Until(() => !Child(panel, "Body").gameObject.activeSelf, "closed"))
            yield return frame;
        Assert.AreEqual(kHiddenY, panel.transform.localPosition.y);
        Assert.AreEqual(CameraClearFlags.Depth, UiCameraClearing(panel));
        Assert.AreEqual(CameraClearFlags.Skybox, other.camera.clearFlags, "not a UI camera");
        Assert.IsNotNull(registry.Get(kPanel), "kept for the next time");
    }

    // A panel scene is live for a few frames before the registry closes it: a tap on its close button then asks for a
    // slide-out that the registry's close at once must end. Carried on as a slide-in, its end hid the screen under a
    // closed popup: nothing drawn, and no back key.
    [PlayTest]
    public IEnumerator AClosedPopupDoesNotFinishASlideAskedForBefore()
    {
        foreach (object frame in Load(kPanel))
            yield return frame;
        GameObject panel = registry.Get(kPanel);
        var popup = panel.GetComponent<PopupWindow>();
        popup.ShowChildren();
        popup.GetComponent<SlideTween>().SnapTo(true);
        popup.Close();
        popup.CloseNow();
        for (int i = 0; i < 60; ++i)
            yield return null;
        Assert.IsTrue(screen.activeSelf, "the screen stays");
        Assert.IsFalse(Child(panel, "Body").gameObject.activeSelf, "the popup stays closed");
        Assert.AreEqual(kHiddenY, panel.transform.localPosition.y);
        Assert.AreEqual(CameraClearFlags.Depth, UiCameraClearing(panel));

        registry.Show(kPanel);
        foreach (object frame in Until(() => !screen.activeSelf, "it still opens"))
            yield return frame;
        Assert.AreEqual(0f, panel.transform.localPosition.y);
    }

    // One kept object across scene loads: a second copy that wakes while the first exists goes, the first stays.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ASecondKeptObjectGoesAndTheFirstStays()
    {
        var first = new GameObject("Kept").AddComponent<KeepAliveBehaviour>();
        var second = new GameObject("Kept again").AddComponent<KeepAliveBehaviour>();
        yield return null;
        Assert.IsTrue(first != null, "the first stays");
        Assert.IsTrue(second == null, "the second goes");
        Object.DestroyImmediate(first.gameObject);
    }

    // A popup that leaves the screen visible, opened at once, and destroyed when it has closed.
    [PlayTest]
    public IEnumerator APopupCanLeaveTheScreenShownAndGoWhenClosed()
    {
        foreach (object frame in Load(kPanel))
            yield return frame;
        GameObject panel = registry.Get(kPanel);
        var popup = panel.GetComponent<PopupWindow>();
        popup.hideScreenWhileOpen = false;
        popup.destroyOnClose = true;
        popup.OpenNow();
        Assert.AreEqual(0f, panel.transform.localPosition.y);
        Assert.AreEqual(CameraClearFlags.SolidColor, UiCameraClearing(panel));
        registry.Show(kPanel);
        for (int i = 0; i < 30; ++i)
            yield return null;
        Assert.IsTrue(screen.activeSelf);

        Child(panel, "Body").gameObject.AddComponent<PopupCloseButton>().Close();
        foreach (object frame in Until(() => panel == null, "destroyed once closed"))
            yield return frame;
        Assert.IsTrue(screen.activeSelf);
    }
}
}
