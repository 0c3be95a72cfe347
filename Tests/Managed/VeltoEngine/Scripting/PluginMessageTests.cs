using System.Collections;
using System.Threading;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class PluginMessageTests
{
    [SetUp]
    public void ForgetWhatWasReceived()
    {
        PluginReceiver.received.Clear();
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator MessagesArriveInTheNextFrameInTheirOrder()
    {
        Play.AddScript("Radio", typeof(PluginReceiver));
        PluginReceiver.VeltoSendMessage("Radio", "OnPluginText", "first");
        PluginReceiver.VeltoSendMessage("Radio", "OnPluginText", "");
        Thread producer = new Thread(() => PluginReceiver.VeltoSendMessage("Radio", "OnPluginText", "from a thread"));
        producer.Start();
        producer.Join();
        Assert.IsEmpty(PluginReceiver.received, "nothing is delivered before the frame");
        // Delivery follows the scripts' late updates.
        yield return new WaitForEndOfFrame();

        CollectionAssert.AreEqual(new[] { "Radio:'first'", "Radio:''", "Radio:'from a thread'" },
                                  PluginReceiver.received);
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator AMessageQueuedByAReceiverArrivesInTheSameFrame()
    {
        Play.AddScript("Radio", typeof(PluginReceiver));
        PluginReceiver.VeltoSendMessage("Radio", "OnPluginTextAnswer", "ping");
        // Delivery follows the scripts' late updates.
        yield return new WaitForEndOfFrame();

        CollectionAssert.AreEqual(new[] { "Radio:'ping'", "Radio:'answer to ping'" }, PluginReceiver.received);
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator AReceiverMayQueueManyWhileItsOwnMessageIsDelivered()
    {
        PluginReceiver.counted = 0;
        Play.AddScript("Radio", typeof(PluginReceiver));
        PluginReceiver.VeltoSendMessage("Radio", "OnPluginBurst", "burst");
        PluginReceiver.VeltoSendMessage("Radio", "OnPluginText", "after");
        yield return new WaitForEndOfFrame();

        CollectionAssert.AreEqual(new[] { "Radio:'burst'", "Radio:'after'" }, PluginReceiver.received);
        Assert.AreEqual(64, PluginReceiver.counted);
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator APathWithALeadingSlashFindsOnlyRootObjects()
    {
        Component holder = Play.AddScript("Holder", typeof(PluginReceiver));
        Component nested = Play.AddScript("Nested", typeof(PluginReceiver));
        nested.transform.parent = holder.transform;
        PluginReceiver.VeltoSendMessage("/Nested", "OnPluginText", "from the root");
        PluginReceiver.VeltoSendMessage("Holder/Nested", "OnPluginText", "down the path");
        PluginReceiver.VeltoSendMessage("/Holder", "OnPluginText", "a root");
        // Delivery follows the scripts' late updates.
        yield return new WaitForEndOfFrame();

        CollectionAssert.AreEqual(new[] { "Nested:'down the path'", "Holder:'a root'" }, PluginReceiver.received);
    }
}
}
