/*
 * Covers a game object's component list, the name and flags it shares with its components, its
 * activity, its message mask, its stored form and the lookups by tag. Most tests make a host that
 * already carries a transform and a probe, act on it and compare the journal of callbacks or the
 * captured errors with an exact list; taking the journal also empties it. The tests of damaged
 * files go round the setters: they read raw stored words into an object and leave it to a later
 * consistency check or activation pass to put things right.
 */
#include "Objects/GameObject.h"

#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/GameObjectQueries.h"
#include "Objects/Managers/Tags.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tests/Support/MockObjectStorage.h"
#include "Tests/Support/SceneTest.h"

using testing::ElementsAre;
using testing::Return;

namespace
{
class GameObjectTest : public SceneTest
{
protected:
    // One record of the stored component list. Its members stand in the order in which ReadStored
    // writes them, each as one 32-bit word.
    struct StoredEntry
    {
        ClassID classID;
        InstanceID fileID;
        std::int32_t pathID = 0;
    };

    // Gives the game object the state that a file with these entries would.
    static void ReadStored(GameObject& gameObject, const std::vector<StoredEntry>& entries, std::int32_t layer)
    {
        // The words are the count, three for each entry, then the layer, the name length and a
        // last word that the 16-bit tag and the flag share. Two entries thus give 1 + 2 * 3 + 3 =
        // 10 words, or 40 bytes.
        std::vector<std::int32_t> words{static_cast<std::int32_t>(entries.size())};
        for (const StoredEntry& entry : entries)
            words.insert(words.end(), {static_cast<std::int32_t>(entry.classID), entry.fileID, entry.pathID});
        words.insert(words.end(), {layer, /*name length*/ 0, /*tag and active flag*/ 0});

        const std::span bytes(reinterpret_cast<const std::uint8_t*>(words.data()), words.size() * sizeof(words[0]));
        ASSERT_TRUE(ReadObjectFromBuffer(gameObject, bytes, kNoTransferFlags));
    }
};
} // namespace

TEST_F(GameObjectTest, FindsComponentsByExactAndByBaseClass)
{
    GameObject& host = Make("Host");
    // Make has put a transform at index 0 and an audio source probe at index 1, so this second
    // probe lands at index 2.
    Probe& second = AddProbe(host);

    EXPECT_EQ(host.GetComponentExact(ClassID::AudioSource), host.GetComponentPtrAtIndex(1));
    // The exact search does not accept a derived class, while the query and the count do: the same
    // two audio sources count as two of AudioBehaviour, and the first match for Component is the
    // transform.
    EXPECT_EQ(host.GetComponentExact(ClassID::AudioBehaviour), nullptr);
    EXPECT_EQ(host.QueryComponent(ClassID::Component), host.GetTransform());
    EXPECT_EQ(host.QueryComponent(ClassID::Undefined), nullptr);
    EXPECT_EQ(host.CountComponentsOfClass(ClassID::AudioBehaviour), 2);
    EXPECT_EQ(host.GetComponentIndex(second), 2);
    EXPECT_EQ(Make("Other").GetComponentIndex(second), GameObject::kNotListed);
}

TEST_F(GameObjectTest, ADetachedComponentHasNoGameObjectAndNoLongerShapesItsMask)
{
    GameObject& host = Make("Host");
    Probe& probe = ProbeOf(host);
    probe.wantedMask = 0x4;
    host.UpdateMessageMask();

    // UpdateMessageMask is not called again after this, so the empty mask expected at the end has
    // to follow from the detachment itself.
    host.DetachComponentAtIndex(1);

    EXPECT_THAT(ComponentClassesOf(host), ElementsAre("Transform"));
    EXPECT_EQ(probe.GetGameObject(), nullptr);
    // While attached, a component answers with its game object's name; on its own it falls back to
    // the name of its class.
    EXPECT_STREQ(probe.GetName(), "AudioSource");
    EXPECT_EQ(host.GetSupportedMessages(), 0u);
}

TEST_F(GameObjectTest, SharesItsNameAndHideFlagsWithItsComponents)
{
    GameObject& host = Make("Host");
    ProbeOf(host).SetName("Renamed");
    host.SetName("");
    // The argument is the pointer that GetName has just returned, so SetName must not free the old
    // text before it has read the new one.
    host.SetName(host.GetName());
    host.SetHideFlags(HideFlags::DontSave);

    EXPECT_STREQ(host.GetName(), "Renamed");
    EXPECT_EQ(ProbeOf(host).GetHideFlags(), HideFlags::DontSave);
    // A component added later takes over the flags that the game object already has.
    EXPECT_EQ(AddProbe(host).GetHideFlags(), HideFlags::DontSave);
    EXPECT_STREQ(CreateObject<Transform>()->GetName(), "Transform");
}

// The runtime's start-up fills the table of common names: a name from it costs the object nothing, any other
// name a copy of its own (a count word, the text and its end).
TEST_F(GameObjectTest, ACommonNameCostsNoMemoryAndAnyOtherItsOwnCopy)
{
    GameObject& host = Make("Host");
    const BaseAllocator& allocator = *MemoryManager::AllocatorForLabel(host.GetMemoryLabel());
    const std::size_t named = allocator.GetAllocatedMemorySize();
    host.SetName("TextMesh");
    // The 9 bytes are a count of 4, the four letters of Host and the terminating zero. Cube has
    // four letters too, so its copy brings the total back to the earlier figure.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), named - 9) << "the copy of Host is freed and none is made";
    host.SetName("Cube");
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), named);
    EXPECT_STREQ(host.GetName(), "Cube");
}

TEST_F(GameObjectTest, AComponentAddedToAnActiveObjectWakesAsActivatedAndToAnInactiveOneLater)
{
    // Adding wakes it as attached, then as made from code.
    EXPECT_THAT(AddProbe(Make("On")).loadModes, ElementsAre(LoadMode::Activated, LoadMode::CreatedFromCode));

    GameObject& off = Make("Off");
    off.Deactivate();
    Probe& added = AddProbe(off);
    // Attached to an inactive object, the component is loaded with Default in place of Activated;
    // the wake-up proper is held back until Activate.
    EXPECT_THAT(added.loadModes, ElementsAre(LoadMode::Default, LoadMode::CreatedFromCode));
    off.Activate();
    EXPECT_EQ(added.loadModes.back(), LoadMode::Activated) << "woken when its object becomes active";
}

TEST_F(GameObjectTest, AnnouncesLayerAndTagChangesAndRefusesLayersPast31)
{
    GameObject& host = Make("Host");
    host.SetLayer(31);
    host.SetLayer(32);
    host.SetTag(kPlayerTag);

    EXPECT_EQ(host.GetLayer(), 31u);
    // Three calls give two entries: the accepted layer and the tag are announced by the same
    // message, the refused layer 32 is not announced at all.
    EXPECT_THAT(TakeJournal(), ElementsAre("OnLayersChanged Host", "OnLayersChanged Host"));
    EXPECT_THAT(m_Log.Errors(),
                ElementsAre("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
}

TEST_F(GameObjectTest, DeactivatesChildrenFirstAndWakesThemOnceAllAreMarked)
{
    GameObject& parent = Make("Parent");
    GameObject& first = Make("First", &parent);
    GameObject& second = Make("Second", &parent);
    // This child is off by its own flag, so activating the parent passes over it. Only
    // SetActiveRecursively, which sets the flags of the children too, turns it on at the end.
    Make("Off", &parent).Deactivate();
    TakeJournal();

    parent.Deactivate();
    EXPECT_THAT(TakeJournal(), ElementsAre("Deactivate First", "Deactivate Second", "Deactivate Parent"));
    EXPECT_FALSE(first.IsActive());
    // Its own flag survives the parent's deactivation, and that is how the parent's activation
    // knows to bring it back.
    EXPECT_TRUE(first.IsSelfActive());

    // First is enabled before Second, yet Second already answers that it is active: the whole
    // hierarchy is marked before the first callback runs.
    ProbeOf(first).Once("Enable", [&] { EXPECT_TRUE(second.IsActive()); });
    parent.Activate();
    EXPECT_THAT(TakeJournal(), ElementsAre("Enable First", "Enable Second", "Enable Parent"));

    parent.SetActiveRecursively(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("Enable Off"));
}

TEST_F(GameObjectTest, FollowsTheActivityOfANewParentAndIsNeverActiveInAFile)
{
    GameObject& shelf = Make("Shelf");
    shelf.Deactivate();
    GameObject& item = Make("Item");

    // The item's own flag stays on throughout. It goes inactive under the inactive shelf and is
    // enabled again as soon as it is back at the root.
    Move(item, &shelf);
    Move(item, nullptr);
    EXPECT_THAT(TakeJournal(), ElementsAre("Deactivate Item", "Enable Item"));

    // An object marked persistent counts as inactive whatever its flag says, so Activate does not
    // change the answer.
    shelf.SetPersistent(true);
    shelf.Activate();
    EXPECT_FALSE(shelf.IsActive());
}

TEST_F(GameObjectTest, RefusesAnActivationInsideItsOwn)
{
    GameObject& host = Make("Host");
    // The call comes while the pass that turns the host off is still running. It is refused with
    // an error and the outer pass completes, so the host ends inactive.
    ProbeOf(host).Once("Deactivate", [&] { host.Activate(); });
    host.Deactivate();

    EXPECT_FALSE(host.IsActive());
    EXPECT_THAT(m_Log.Errors(), ElementsAre("GameObject is already being activated or deactivated."));
}

TEST_F(GameObjectTest, TellsItsComponentsTheUnionOfTheirMessageMasks)
{
    GameObject& host = Make("Host");
    Probe& second = AddProbe(host);
    ProbeOf(host).wantedMask = 0x1;
    second.wantedMask = 0x2;

    // Loading gathers the masks as well.
    host.OnLoaded(LoadMode::FromFile);
    // The host hands each component the union, not the component's own wish: 0x1 | 0x2 = 0x3. Once
    // the second probe is destroyed only 0x1 is left, and the first probe is told so without a
    // further call.
    EXPECT_EQ(ProbeOf(host).receivedMask, 0x3u);
    DestroyObjectImmediate(&second);
    EXPECT_EQ(ProbeOf(host).receivedMask, 0x1u);

    // A mask that did not change is not told again.
    ProbeOf(host).receivedMask = 0;
    // The field was cleared by hand, so a repeated message would show here as 0x1.
    host.UpdateMessageMask();
    EXPECT_EQ(ProbeOf(host).receivedMask, 0u);

    // From the start of its destruction the object wants no message, and its components are not told so.
    host.BeginDestruction();
    host.UpdateMessageMask();
    EXPECT_EQ(host.GetSupportedMessages(), 0u);
    EXPECT_EQ(ProbeOf(host).receivedMask, 0u);
}

TEST_F(GameObjectTest, StoresItsFieldsInOrder)
{
    GameObject& source = Make("Source");
    source.SetLayer(9);
    source.SetTag(kPlayerTag);

    TypeTree tree;
    BuildTypeTree(source, tree, kNoTransferFlags);
    std::vector<std::string> fields;
    for (const TypeTree& field : tree.m_Children)
        fields.push_back(std::string(field.GetType()) + " " + std::string(field.GetName()));
    EXPECT_EQ(tree.m_Version, 4);
    // The types, names and order listed here are the stored form itself, so a renamed or moved
    // field makes this test fail.
    EXPECT_THAT(fields, ElementsAre("vector m_Component", "UInt32 m_Layer", "string m_Name", "UInt16 m_Tag",
                                    "bool m_IsActive"));

    // The component list and each component's owner are hidden, strong links of the hierarchy.
    TypeTree componentTree;
    BuildTypeTree(ProbeOf(source), componentTree, kNoTransferFlags);
    ASSERT_FALSE(componentTree.m_Children.empty());
    for (const TypeTree* link : {&tree.m_Children.front(), &componentTree.m_Children.front()})
        EXPECT_EQ(link->m_MetaFlags, 0x10041u) << link->GetName();

    GameObject& copy = *CreateObject<GameObject>();
    // A new game object starts out inactive, so the active state found after the copy can only
    // have come from the source.
    EXPECT_FALSE(copy.IsActive());
    CopySerializedState(source, copy);
    EXPECT_STREQ(copy.GetName(), "Source");
    EXPECT_EQ(copy.GetLayer(), 9u);
    EXPECT_EQ(copy.GetTag(), kPlayerTag);
    EXPECT_TRUE(copy.IsActive());
    // The plain fields are copied but the component list is not; its entries belong to the source.
    EXPECT_EQ(copy.GetComponentCount(), 0u);
}

TEST_F(GameObjectTest, RepairsWhatADamagedFileGaveIt)
{
    constexpr InstanceID kMissing = 5000;
    Probe& foreign = ProbeOf(Make("Other"));
    const InstanceID orphan = CreateObject<StandIn::Camera>()->GetInstanceID();
    GameObject& host = *CreateObject<GameObject>();
    // The entries are broken in different ways: an unknown class with an ID that no object has, a
    // component of another game object, an orphaned camera listed twice and once under the wrong
    // class, and an ID that leads to the host, which is no component. No usable transform remains,
    // and layer 40 lies past the last one, 31.
    ReadStored(host,
               {{ClassID{9999}, kMissing},
                {ClassID::AudioSource, foreign.GetInstanceID()},
                {ClassID::Transform, orphan},
                {ClassID::Camera, orphan},
                {ClassID::FlareLayer, host.GetInstanceID()}},
               /*layer*/ 40);

    host.CheckConsistency();

    // Of the two entries for the orphan one is kept, with its owner set to the host, and the other
    // is removed. The transform comes last because it is added after the list has been cleaned.
    EXPECT_THAT(ComponentClassesOf(host), ElementsAre("Camera", "Transform"));
    EXPECT_EQ(host.GetLayer(), kDefaultLayer);
    // The other object's component is struck from this list without being destroyed; it is only
    // hidden and kept out of saving.
    EXPECT_EQ(foreign.GetHideFlags(), HideFlags::HideAndDontSave);
    EXPECT_THAT(m_Log.Errors(), ElementsAre("Game object is in layer 40, which does not exist. Fixing!",
                                            "Component  could not be loaded when loading game object. Cleaning up!",
                                            "Failed to load component (AudioSource)! Removing it!",
                                            "Component (Camera) has a broken GameObject reference. Fixing!",
                                            "Failed to load component (Camera)! Removing it!",
                                            "Failed to load component (FlareLayer)! Removing it!",
                                            "Transform component could not be found on game object. Adding one!"));
}

TEST_F(GameObjectTest, LeavesAGameObjectThatWasJustReadToItsWakeUp)
{
    GameObject& host = Make("Host");
    ReadStored(host,
               {{ClassID::Transform, host.GetTransform()->GetInstanceID()},
                {ClassID::AudioSource, ProbeOf(host).GetInstanceID()}},
               kDefaultLayer);
    // The stored name has length 0, so the name is given again for the journal to show it.
    host.SetName("Host");

    // The file turned its own flag off, but its activity is not known until it is asked for.
    host.RefreshActivation();
    EXPECT_THAT(TakeJournal(), ElementsAre());
    // This pass works the activity out from the flag that was read, finds that it went from on to
    // off, and only then tells the probe.
    host.RunActivationPass(DeactivateMode::Normal);
    EXPECT_THAT(TakeJournal(), ElementsAre("Deactivate Host"));
}

TEST_F(GameObjectTest, KeepsAComponentThatItsFileCanStillGive)
{
    constexpr InstanceID kStoredProbe = 6000;
    MockObjectStorage storage;
    // No object with this ID is in memory, so the check has to ask the storage before it gives the
    // entry up. Each of the two calls is expected exactly once.
    EXPECT_CALL(storage, CanLoadObject(kStoredProbe)).WillOnce(Return(true));
    EXPECT_CALL(storage, LoadObject(kStoredProbe)).WillOnce([](InstanceID instanceID) {
        // The object has to be made under the requested ID, or the stored reference would still
        // lead nowhere.
        return CreateObjectFromClassID(ClassID::AudioSource, instanceID);
    });
    GameObject& host = *CreateObject<GameObject>();
    ReadStored(host, {{ClassID::AudioSource, kStoredProbe}}, kDefaultLayer);

    host.CheckConsistency();

    EXPECT_THAT(ComponentClassesOf(host), ElementsAre("AudioSource", "Transform"));
    EXPECT_EQ(host.GetComponentPtrAtIndex(0)->GetInstanceID(), kStoredProbe);
}

TEST_F(GameObjectTest, TakesBackAComponentThatItsStoredListLacks)
{
    GameObject& host = Make("Host");
    Probe& probe = ProbeOf(host);
    ReadStored(host, {{ClassID::Transform, host.GetTransform()->GetInstanceID()}}, kDefaultLayer);

    // The probe still names the host as its owner although the list just read leaves it out. Its
    // own check appends it again, and the second call finds nothing more to do, hence the single
    // error.
    probe.CheckConsistency();
    probe.CheckConsistency();

    EXPECT_THAT(ComponentClassesOf(host), ElementsAre("Transform", "AudioSource"));
    EXPECT_THAT(m_Log.Errors(),
                ElementsAre("CheckConsistency: GameObject does not reference component AudioSource. Fixing."));
}

TEST_F(GameObjectTest, IsFoundByTagWhileActiveOldestFirst)
{
    // Late is made first but tagged last, so the expected order shows that the search follows the
    // time of tagging and not of creation.
    GameObject& late = Make("Late");
    GameObject& early = Make("Early");
    // Both objects are untagged at this point, yet a search for that tag finds nothing.
    EXPECT_EQ(FindGameObjectWithTag(kUntagged), nullptr);

    early.SetTag(kPlayerTag);
    Make("Other").SetTag(kFinishTag);
    late.SetTag(kPlayerTag);
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(kPlayerTag, found);
    EXPECT_THAT(found, ElementsAre(&early, &late));

    // An inactive object is passed over but keeps its tag; a destroyed one must no longer be found
    // at all.
    early.Deactivate();
    EXPECT_EQ(FindGameObjectWithTag(kPlayerTag), &late);
    DestroyObjectImmediate(&late);
    EXPECT_EQ(FindGameObjectWithTag(kPlayerTag), nullptr);
}

TEST_F(GameObjectTest, TheMainCameraIsTheFirstEnabledOneWithTheTag)
{
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    // The object without a camera receives the tag first, so the search has to go on past it, and
    // then past First, whose camera is disabled.
    for (GameObject* gameObject : {&Make("No camera"), &first, &second})
        gameObject->SetTag(kMainCameraTag);

    AddProbe(first, ClassID::Camera).SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
    const Probe& camera = AddProbe(second, ClassID::Camera);
    EXPECT_EQ(FindMainCamera(), &camera);
}
