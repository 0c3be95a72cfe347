using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Object = VeltoEngine.Object;

namespace Game.Tests.Screens
{
// The web view component over the real native view: a page from a file, its finish, a script that reaches the game
// through its scheme and a load that fails, each arriving as a plug-in message in a later frame; what the component
// does with no view, and with failure texts of fewer parts than three.
public class WebViewObjectTests : ScreenTest
{
    string folder;
    GameObject holder;
    WebViewObject view;
    List<string> messages;
    int finished;
    List<string> failures;

    [SetUp]
    public void SetUp()
    {
        folder = Path.Combine(Path.GetTempPath(), "velto-web-view-" + Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(folder);
        holder = new GameObject("PageView");
        view = holder.AddComponent<WebViewObject>();
        messages = new List<string>();
        failures = new List<string>();
        finished = 0;
    }

    [TearDown]
    public void TearDown()
    {
        if (holder != null)
            Object.DestroyImmediate(holder);
        Directory.Delete(folder, true);
    }

    string Page(string name, string html)
    {
        string path = Path.Combine(folder, name);
        File.WriteAllText(path, html);
        return "file://" + path;
    }

    void Init()
    {
        view.Init(text => messages.Add(text), () => ++finished,
                  (code, domain, description) => failures.Add(code + "|" + domain + "|" + description));
    }

    IEnumerable Until(Func<bool> done, string what)
    {
        // The page loads beside the engine, in its own time.
        foreach (object frame in Wait.Until(done, what))
            yield return frame;
    }

    [PlayTest(MaxFrames = 600)]
    public IEnumerator APageLoadsAndItsScriptsReachTheGameInALaterFrame()
    {
        Assert.IsFalse(view.HasView);
        Init();
        Assert.IsTrue(view.HasView);
        view.LoadURL(Page("page.html", "<html><head><title>T</title></head><body>Hello" +
                                           "<script>location.href = 'velto:loaded/' + document.title;</script>" +
                                           "</body></html>"));
        view.SetScrollable(true);
        view.SetVisibility(true);
        view.SetMargins(10, 20, 30, 40);
        foreach (object frame in Until(() => finished == 1 && messages.Count == 1, "the page finished"))
            yield return frame;
        Assert.AreEqual("loaded/T", messages[0]);

        // A message is never handed over inside the call that caused it.
        view.EvaluateJS("window.location = 'velto:' + (6 * 7)");
        Assert.AreEqual(1, messages.Count);
        foreach (object frame in Until(() => messages.Count == 2, "the script's message arrived"))
            yield return frame;
        Assert.AreEqual("42", messages[1]);

        view.LoadURL("file://" + Path.Combine(folder, "missing.html"));
        foreach (object frame in Until(() => failures.Count == 1, "the missing page failed"))
            yield return frame;
        StringAssert.StartsWith("-1|network|", failures[0]);
        Assert.AreEqual(1, finished);
    }

    [Test]
    public void WithoutAViewEveryCallDoesNothingAndDestroyingForgetsTheView()
    {
        view.LoadURL("velto:nothing");
        view.EvaluateJS("location.href = 'velto:nothing'");
        view.SetVisibility(true);
        view.SetMargins(0, 0, 0, 0);
        view.DestroyWebView();
        Assert.IsFalse(view.HasView);

        Init();
        view.DestroyWebView();
        Assert.IsFalse(view.HasView, "the handle goes with the view");
        view.DestroyWebView();
        view.LoadURL("velto:after");
        Assert.IsFalse(view.HasView);
    }

    [Test]
    public void AFailureTextOfFewerPartsGivesEmptyTextsAndANonNumberCodeGivesZero()
    {
        Init();
        string[][] cases =
        {
            new[] { "404|http|404 Not Found", "404|http|404 Not Found" },
            new[] { "-1|network|cut|short", "-1|network|cut" },
            new[] { "500|http", "500|http|" },
            new[] { "7", "7||" },
            new[] { "", "0||" },
            new[] { "oops|x|y", "0|x|y" },
        };
        foreach (string[] c in cases)
        {
            failures.Clear();
            view.CallOnFail(c[0]);
            Assert.AreEqual(new[] { c[1] }, failures.ToArray(), c[0]);
        }
        view.Init(null);
        view.CallOnFail("1|a|b");
        view.CallOnFinish("");
        view.CallFromJS("x");
    }
}
}
