using System.Collections;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;
using Game.Tests.Overlays;

namespace Game.Tests.Screens
{
// Registration and take-over against the test web server, and the buttons that follow the fields.
public class AccountScreenTests : ScreenTest
{
    const int NetworkFrames = 20000;
    GameFlowManager dialog;
    AccountScreen screen;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        dialog.buttonsB = new GameObject("Notice buttons");
        dialog.buttonsC1 = new GameObject("Retry buttons");
        screen = new GameObject("Account").AddComponent<AccountScreen>();
        screen.nameInput = Field("Name", ValidationMode.None, 1);
        screen.inviteCodeInput = Field("Invite", ValidationMode.Alphanumeric, 16);
        screen.accountIdInput = Field("Account", ValidationMode.Integer, 10);
        screen.passwordInput = Field("Password", ValidationMode.Alphanumeric, 8);
        screen.registerButton = Button("Register");
        screen.takeOverButton = Button("TakeOver");
    }

    [TearDown]
    public void TearDown()
    {
        foreach (Component each in new Component[] { screen.nameInput, screen.inviteCodeInput, screen.accountIdInput,
                                                     screen.passwordInput, screen.registerButton, screen.takeOverButton,
                                                     screen, dialog })
            Object.DestroyImmediate(each.gameObject);
        Object.DestroyImmediate(dialog.buttonsB);
        Object.DestroyImmediate(dialog.buttonsC1);
        Server.GameData.Close();
    }

    static UITextInput Field(string name, ValidationMode mode, int length)
    {
        var field = new GameObject(name).AddComponent<UITextInput>();
        var check = new GameObject(AccountScreen.CheckChildName).AddComponent<InputCharValidator>();
        check.transform.parent = field.transform;
        check.mode = mode;
        check.maxLength = length;
        return field;
    }

    static TwoStateSwitch Button(string name)
    {
        var button = new GameObject(name).AddComponent<TwoStateSwitch>();
        button.linkedBehaviour = button.gameObject.AddComponent<UIMessageTrigger>();
        return button;
    }

    string[] Paths()
    {
        return WebServer.RequestTargets().Select(target => target.Split('?')[0]).ToArray();
    }

    [PlayTest(MaxFrames = 50)]
    public IEnumerator EachButtonComesOnOnceItsFieldsAreFull()
    {
        yield return null;
        yield return null;
        Assert.IsFalse(screen.registerButton.IsOn);
        Assert.IsFalse(screen.takeOverButton.IsOn);
        screen.Register();
        screen.TakeOver();
        screen.nameInput.AppendTyped("M");
        screen.accountIdInput.AppendTyped("0123456789");
        yield return null;
        Assert.IsTrue(screen.registerButton.IsOn);
        Assert.IsFalse(screen.takeOverButton.IsOn, "the password is missing");
        screen.passwordInput.AppendTyped("ABCD234");
        yield return null;
        Assert.IsFalse(screen.takeOverButton.IsOn, "seven of eight");
        screen.passwordInput.AppendTyped("5");
        yield return null;
        Assert.IsTrue(screen.takeOverButton.IsOn);
        CollectionAssert.IsEmpty(WebServer.RequestTargets(), "nothing was sent while the buttons were off");
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AnEmptyCodeRegistersAtOnceAndARefusedCodeStillRegisters()
    {
        Server.GameData.Serve("api/register", "{\"playerId\":\"0123456789abcdef0123456789abcdef\"}");
        yield return null;
        screen.nameInput.AppendTyped("Mio");
        yield return null;
        screen.Register();
        while (!(dialog.kind == DialogKind.Notice))
            yield return null;
        Assert.AreEqual(new[] { "/api/register" }, Paths());
        Assert.IsTrue(SaveData.HasPlayerId());
        StringAssert.Contains("name=Mio", WebServer.RequestTargets()[0]);

        dialog.kind = DialogKind.Message;
        WebServer.ServeStatus("/api/invite", 200, System.Text.Encoding.UTF8.GetBytes(
            "{\"errors\":[\"This code is not known.\"],\"resultCode\":400}"));
        screen.inviteCodeInput.AppendTyped("FRIEND7");
        // With a player on the device the button asks the server whether it is still here, then asks the player;
        // only the question's OK registers.
        Server.GameData.Serve("api/profile", "{\"name\":\"Mio\",\"accountId\":\"0123456789\"}");
        screen.Register();
        while (!(dialog.kind == DialogKind.Confirm))
            yield return null;
        for (int i = 0; i < 5; i++)
            yield return null;
        Assert.AreEqual(new[] { "/api/register", "/api/profile" }, SentButPlaysLeft(), "none before the answer");
        dialog.OnAnswer1();
        while (!(dialog.kind == DialogKind.Notice))
            yield return null;
        Assert.AreEqual(new[] { "/api/register", "/api/profile", "/api/register", "/api/invite" }, SentButPlaysLeft());
        StringAssert.Contains("code=FRIEND7",
                              System.Array.Find(WebServer.RequestTargets(), t => t.StartsWith("/api/invite")));
    }

    // The paths sent, but the plays-left request that a profile's reply starts, which is no part of these flows.
    string[] SentButPlaysLeft()
    {
        return System.Array.FindAll(Paths(), path => path != "/api/stamina");
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ATakeOverEndsInItsNoticeOrInTheErrorDialog()
    {
        WebServer.ServeStatus("/api/takeover", 200, System.Text.Encoding.UTF8.GetBytes(
            "{\"errors\":[\"The account id or the password is wrong.\"],\"resultCode\":400}"));
        yield return null;
        screen.accountIdInput.AppendTyped("0123456789");
        screen.passwordInput.AppendTyped("ABCD2345");
        yield return null;
        screen.TakeOver();
        while (string.IsNullOrEmpty(dialog.messageLabel.text))
            yield return null;
        Assert.AreNotEqual(DialogKind.Notice, dialog.kind, "a refusal is an error");
        Assert.IsFalse(SaveData.HasPlayerId());
        StringAssert.Contains("account=0123456789&password=ABCD2345", WebServer.RequestTargets()[0]);

        dialog.kind = DialogKind.Message;
        Server.GameData.Serve("api/takeover", "{\"playerId\":\"0123456789abcdef0123456789abcdef\"}");
        screen.TakeOver();
        while (!(dialog.kind == DialogKind.Notice))
            yield return null;
        Assert.IsTrue(SaveData.HasPlayerId());
    }
}
}
