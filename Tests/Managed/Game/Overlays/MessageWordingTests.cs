using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Overlays
{
// What the message overlay prints: a player's name or a server's text as written, colour tags and all.
public class MessageWordingTests
{
    [Test]
    public void AMessageIsPrintedAsWrittenWithItsTagsUnread()
    {
        ScreenBase overlay = OverlayTests.Make<ScreenBase>("Message");
        try
        {
            overlay.messageLabel = OverlayTests.AddLabel(overlay);
            overlay.messageLabel.supportEncoding = true;
            overlay.Show("Is [ff0000]Ann[-] the player?", "Player");
            Assert.IsTrue(overlay.IsShown());
            Assert.IsFalse(overlay.messageLabel.supportEncoding, "tags are printed, not read");
            StringAssert.Contains("[ff0000]Ann[-]", overlay.messageLabel.text);
        }
        finally
        {
            Object.DestroyImmediate(overlay.gameObject);
        }
    }
}
}
