/*
 * Checks how messages get their IDs, which receiver a class ends up with, and how sends cope with
 * objects that change on the way. The receiver tests register Note functions with the shared
 * handler, resolve the receivers and then send, reading the outcome from a journal. The later
 * tests give probes a one-time action that destroys, adds or deactivates objects in the middle of
 * a send, and the journal or the last argument shows who was still reached.
 */
#include "Objects/Messages/SendMessage.h"
#include "Tests/Support/SceneTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using MessageTest = SceneTest;

// The letter is a template argument because a receiver is a plain function without state, so each
// letter makes a function of its own.
template <char kLetter>
void Note(Object& object, MessageID, const MessageArgument&)
{
    // The brackets matter: adding the letter to the literal first would move a pointer and not
    // build text.
    StandIn::Probe::s_Journal.push_back(kLetter + (" " + object.GetClassName()));
}
} // namespace

TEST_F(MessageTest, IDsFollowTheByteOrderOfTheNames)
{
    EXPECT_EQ(GetMessageHandler().GetMessageCount(), 50);
    EXPECT_EQ(Messages::kForceRecreateCollider.GetID(), 0);
    // A digit sorts before the letters, so the 2D messages come ahead of others that share their
    // beginning.
    EXPECT_EQ(Messages::kOnCollision2DEnter.GetID(), 9);
    EXPECT_EQ(Messages::kOnTransformChanged.GetID(), 43);
    EXPECT_STREQ(GetMessageHandler().MessageIDToName(49), "ShiftLightmapIndex");
    EXPECT_EQ(GetMessageHandler().MessageIDToParameter(44), ObjectParameter(ClassID::Collider));
    // This definition has no ID in the handler. The test of unknown IDs below depends on that.
    EXPECT_EQ(Messages::kOnDestroyedComponent.GetID(), kNoMessageID);
}

TEST_F(MessageTest, ConflictingDefinitionsAreReportedAndTheFirstStays)
{
    const MessageDefinition first("Ping", MessageOptions::NativeOnly, MessageParameter::Integer);
    const MessageDefinition second("Ping", MessageOptions::ToScripts, MessageParameter::Boolean);
    // The same parameter under another script-side type name is a conflict too.
    const MessageDefinition player("Pong", MessageOptions::ToScripts, MessageParameter::Integer, "NetworkPlayer");
    const MessageDefinition error("Pong", MessageOptions::ToScripts, MessageParameter::Integer,
                                  "NetworkConnectionError");
    const MessageDefinition* const definitions[] = {&first, &second, &player, &error};
    // A handler of its own, so the clashing definitions never enter the shared table.
    MessageHandler handler;
    handler.AssignMessageIDs(definitions);

    // The second "Ping" gets the ID of the first, and looking that ID up gives the first
    // definition. The pair differs in parameter and in options and is reported for both; the
    // "Pong" pair differs in the type name alone and is reported once.
    EXPECT_EQ(&handler.GetMessageDefinition(second.GetID()), &first);
    EXPECT_EQ(&handler.GetMessageDefinition(error.GetID()), &player);
    EXPECT_THAT(m_Log.Errors(), ElementsAre("There are conflicting definitions of the message: Ping. The parameter of "
                                            "one message has to be the same across all definitions of that message.",
                                            "There are conflicting options of the message: Ping",
                                            "There are conflicting definitions of the message: Pong. The parameter of "
                                            "one message has to be the same across all definitions of that message."));
}

TEST_F(MessageTest, TheNearestReceiverWinsAndTheGeneralOneTakesOnlyScriptMessages)
{
    GameObject& host = Make("Host");
    AddProbe(host, ClassID::Camera);
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterReceiver(ClassID::Behaviour, Messages::kOnPreCull, Note<'B'>);
    handler.RegisterReceiver(ClassID::AudioBehaviour, Messages::kOnPreCull, Note<'A'>);
    // The last function is the receiver's test. WillHandleMessage asks it, but a send does not:
    // the journal has a "G" although kOnPreRender was never sent.
    handler.RegisterGeneralReceiver(ClassID::Camera, Note<'G'>, [](Object&, MessageID message, const MessageArgument&) {
        return message == Messages::kOnPreRender.GetID();
    });
    // Comes after the last registration and before the first send, as in the other tests that
    // register receivers.
    ResolveAllMessageReceivers();

    for (const auto* message : {&Messages::kOnPreCull, &Messages::kOnPostRender, &Messages::kOnDidModifyMesh})
        host.SendMessageToComponents(*message);

    // The audio source takes the receiver of AudioBehaviour, which is nearer to it than Behaviour,
    // and the camera falls back on that of Behaviour. For kOnPreCull the camera's own general
    // receiver gives way to the inherited specific one.
    EXPECT_THAT(TakeJournal(), ElementsAre("A AudioSource", "B Camera", "G Camera"));
    EXPECT_TRUE(host.WillHandleMessage(Messages::kOnPreCull));
    EXPECT_TRUE(host.WillHandleMessage(Messages::kOnPreRender));
    EXPECT_FALSE(host.WillHandleMessage(Messages::kOnPostRender));
}

TEST_F(MessageTest, AGeneralReceiverIsHandedDownWithoutItsTest)
{
    GameObject& host = Make("Host");
    AddProbe(host, ClassID::Camera);
    GetMessageHandler().RegisterGeneralReceiver(ClassID::Behaviour, Note<'G'>,
                                                [](Object&, MessageID, const MessageArgument&) { return false; });
    ResolveAllMessageReceivers();

    host.SendMessageToComponents(Messages::kOnPreRender);

    EXPECT_THAT(TakeJournal(), ElementsAre("G AudioSource", "G Camera"));
    // The test given to Behaviour refuses everything, so this would be false if the derived
    // classes had inherited it with the receiver.
    EXPECT_TRUE(host.WillHandleMessage(Messages::kOnPreRender));
}

TEST_F(MessageTest, OnlyAReceiverOfTheMessagesParameterIsCalledAndUnknownIDsDeliverNothing)
{
    GameObject& host = Make("Host");
    Probe& camera = AddProbe(host, ClassID::Camera);
    MessageHandler& handler = GetMessageHandler();
    // The message carries an object, not a boolean. The mismatch is logged and this receiver is
    // never called, even when the message is sent straight to the camera.
    handler.RegisterReceiver(ClassID::Camera, Messages::kOnTriggerEnter, Note<'C'>, MessageParameter::Boolean);
    // Registering for a message without an ID has no effect and logs nothing.
    handler.RegisterReceiver(ClassID::Camera, Messages::kOnDestroyedComponent, Note<'C'>);
    handler.RegisterReceiver(ClassID::AudioSource, Messages::kOnTriggerEnter, Note<'S'>,
                             Messages::kOnTriggerEnter.GetParameter());
    ResolveAllMessageReceivers();

    SendMessageToObject(camera, Messages::kOnTriggerEnter);
    camera.SendMessageToGameObject(Messages::kOnDestroyedComponent);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    host.SendMessageToComponents(Messages::kOnTriggerEnter);
    EXPECT_THAT(TakeJournal(), ElementsAre("S AudioSource"));
    // Neither an undefined class nor a number far beyond the known classes may be used to index a
    // table unchecked.
    EXPECT_FALSE(handler.ClassReceives(ClassID::Undefined, 0));
    EXPECT_FALSE(handler.ClassReceives(ClassID{9999}, 0));
    EXPECT_THAT(m_Log.Errors(),
                ElementsAre("The message: OnTriggerEnter in the class with classID: 20 uses a parameter type that is "
                            "different from the message's parameter type: 100001 != 56."));
}

TEST_F(MessageTest, ASendReachesTheComponentAfterOneThatLeavesAndOneThatIsAdded)
{
    GameObject& host = Make("Host");
    Probe& leaving = ProbeOf(host);
    Probe* added = nullptr;
    // Removing the component that is being told moves the next one into its place. A loop that
    // simply stepped on would skip that one, and added would stay null.
    leaving.Once("OnLayersChanged", [&] { DestroyObjectImmediate(&leaving); });
    AddProbe(host).Once("OnLayersChanged", [&] { added = &AddProbe(host); });

    host.SendMessageToComponents(Messages::kOnLayersChanged, MessageArgument::FromFloat(1.5f));

    ASSERT_NE(added, nullptr);
    // The component added during the send gets the message too, with the same argument.
    EXPECT_EQ(added->lastArgument.AsFloat(), 1.5f);
}

TEST_F(MessageTest, AReceiverThatDestroysTheNextComponentIsToldOnceAndTheOneAfterItIsReached)
{
    GameObject& host = Make("Host");
    Probe& first = ProbeOf(host);
    Probe& next = AddProbe(host);
    Probe& after = AddProbe(host);
    first.Once("OnLayersChanged", [&] { DestroyObjectImmediate(&next); });

    host.SendMessageToComponents(Messages::kOnLayersChanged, MessageArgument::FromFloat(2.5f));

    // The entries in the middle come from the destroyed component, which never sees the message.
    // They name the game object and not the component, so the argument below shows that the last
    // entry belongs to after.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("OnLayersChanged Host", "Deactivate Host", "WillDestroy Host", "OnLayersChanged Host"));
    EXPECT_EQ(after.lastArgument.AsFloat(), 2.5f);
}

TEST_F(MessageTest, NestedSendsEndWhenTheGameObjectIsDestroyed)
{
    GameObject& host = Make("Host");
    // Starts a second send inside the first. The first probe's action is used up by then, so the
    // inner send goes on to the second probe, which destroys the host while both sends are under
    // way.
    ProbeOf(host).Once("OnLayersChanged", [&] { host.SetLayer(2); });
    AddProbe(host).Once("OnLayersChanged", [&] {
        DestroyObjectImmediate(&host);
        // Drops what was recorded up to the destruction, so that any later delivery would show.
        TakeJournal();
    });
    // Would be told next if either send went on.
    AddProbe(host);

    host.SetLayer(1);

    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_EQ(CountObjects(ClassID::Component), 0);
}

TEST_F(MessageTest, ABroadcastGoesByAscendingIDAndSkipsWhatChangedOnTheWay)
{
    // Made in reverse: later objects get lower IDs, so "First" is told before the others and can
    // change them before their turn.
    Make("Last");
    GameObject& destroyed = Make("Destroyed");
    GameObject& deactivated = Make("Deactivated");
    GameObject& activated = Make("Activated");
    activated.Deactivate();
    ProbeOf(Make("First")).Once("OnLayersChanged", [&] {
        DestroyObjectImmediate(&destroyed);
        deactivated.Deactivate();
        activated.Activate();
        Make("New");
    });

    SendMessageToAllActiveGameObjects(Messages::kOnLayersChanged);

    // "Destroyed" and "Deactivated" are checked again when their turn comes. "Activated" was
    // inactive when the broadcast began and "New" did not exist, so neither is told.
    EXPECT_THAT(TakeJournal(), ElementsAre("OnLayersChanged Last"));
}
