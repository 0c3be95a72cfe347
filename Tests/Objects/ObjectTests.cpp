/*
 * Checks what an object carries itself (flags, name, scripting wrapper, serialized fields) and how
 * the two kinds of reference find their target. Card is a small test class with one reference of
 * each kind, and its single Transfer method serves copying, ID remapping and type tree building
 * alike. CardTest registers the class, so that cards can also be made from a class ID, as the
 * storage mock does when a reference asks for an object that is not in memory.
 */
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/CachedObjectReference.h"
#include "Objects/NamedObject.h"
#include "Objects/Transfer/GenerateIDFunctor.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/Transfers.h"
#include "Tests/Support/MockObjectStorage.h"
#include "Tests/Support/MockScriptingHooks.h"
#include "Tests/Support/ObjectTest.h"

using testing::ElementsAre;
using testing::Return;

namespace
{
class Card final : public NamedObject
{
    DECLARE_OBJECT_CLASS_WITH_ID(Card, NamedObject, ClassID{210}, false)

public:
    explicit Card(MemoryLabel label) : Super(label) {}

    // The base class goes first and the fields follow in a fixed order. That order is the stored
    // layout, and the type tree test below expects it: m_Name, m_Next, m_Deck.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Next, "m_Next");
        transfer.Transfer(m_Deck, "m_Deck");
    }

    PPtr<Card> m_Next;
    CachedObjectReference<NamedObject> m_Deck;
};

class RedirectAll final : public GenerateIDFunctor
{
public:
    explicit RedirectAll(const Object& target) : m_Target(target.GetInstanceID()) {}

    // Ignores the incoming ID, so each reference that is remapped ends up at the one target,
    // whatever it held before.
    InstanceID RemapID(InstanceID, TransferMetaFlags) override { return m_Target; }

private:
    InstanceID m_Target;
};

class CardTest : public ObjectTest
{
    void RegisterTestClasses() override { RegisterObjectClass<Card>(); }
};

using ObjectBasicsTest = CardTest;
using ObjectReferenceTest = CardTest;
} // namespace

TEST_F(ObjectBasicsTest, TheFlagsDoNotDisturbEachOther)
{
    Card* card = CreateObject<Card>(MemoryLabel::Texture);
    // Six bits are set here, but just the two flags named below come back. The others must not
    // spill into the memory label or the persistent mark.
    card->SetHideFlags(HideFlags{0xF6});

    EXPECT_EQ(card->GetHideFlags(), HideFlags::HideInInspector | HideFlags::DontSave);
    EXPECT_EQ(card->GetMemoryLabel(), MemoryLabel::Texture);
    EXPECT_EQ(card->GetClassName(), "Card");
    EXPECT_FALSE(card->IsPersistent());
}

TEST_F(ObjectBasicsTest, ANameCanBeSetFromAPieceOfItself)
{
    Card* card = CreateObject<Card>();
    EXPECT_STREQ(card->GetName(), "");

    card->SetName("Queen of Hearts");
    const std::string_view name = card->GetName();
    // The view points into the name that is being replaced, from offset 9 on. SetName therefore
    // has to take its copy before it releases or overwrites the old text.
    card->SetName(name.substr(name.find("Hearts")));

    EXPECT_STREQ(card->GetName(), "Hearts");

    // The same text again leaves the stored name alone: a caller's pointer to it stays good.
    const char* const kept = card->GetName();
    card->SetName("Hearts");
    // Both sides are plain char pointers, so this compares addresses and not text.
    EXPECT_EQ(card->GetName(), kept);
}

TEST_F(ObjectBasicsTest, ANameIsKeptUnderTheObjectsLabelAndFreedWithIt)
{
    const auto used = [] { return MemoryManager::AllocatorForLabel(MemoryLabel::Texture)->GetAllocatedMemorySize(); };
    // Taken before the card exists: coming back to this figure at the end proves that both the
    // object and its name were freed.
    const std::size_t before = used();
    Card* card = CreateObject<Card>(MemoryLabel::Texture);
    const std::size_t withObject = used();
    card->SetName("Queen of Hearts");
    EXPECT_GT(used(), withObject);
    DestroySingleObject(card);
    EXPECT_EQ(used(), before);
}

TEST_F(ObjectBasicsTest, AWrapperIsKeptAliveUntilItIsReplacedOrTheObjectDies)
{
    MockScriptingHooks hooks;
    int memory[2] = {};
    // The wrappers are only addresses to tell apart. The mock compares and records them, and
    // nothing here reads through them.
    auto* first = reinterpret_cast<ScriptingObject*>(&memory[0]);
    auto* second = reinterpret_cast<ScriptingObject*>(&memory[1]);

    // The order is part of the check: handle 7 is made, the first wrapper loses its native pointer
    // and handle 7 is freed, all before handle 8 is made for the second wrapper. Handle 8 goes the
    // same way when the card is destroyed.
    const testing::InSequence inOrder;
    for (const auto& [wrapper, handle] : {std::pair{first, 7u}, std::pair{second, 8u}})
    {
        EXPECT_CALL(hooks, ScriptingGCHandleNew(wrapper)).WillOnce(Return(handle));
        EXPECT_CALL(hooks, ScriptingWrapperClearNativePointer(wrapper));
        EXPECT_CALL(hooks, ScriptingGCHandleFree(handle));
    }

    Card* card = CreateObject<Card>();
    card->SetScriptingObject(first);
    // Setting the same wrapper again must make no call at all; a second handle for it would break
    // the expected sequence.
    card->SetScriptingObject(first);
    card->SetScriptingObject(second);
    EXPECT_EQ(card->GetScriptingObject(), second);
    DestroySingleObject(card);
}

TEST_F(ObjectBasicsTest, OneFieldWalkServesAllFourTransfers)
{
    Card* original = CreateObject<Card>();
    Card* copy = CreateObject<Card>();
    original->SetName("Ace");
    // The original points at itself, so a copy that still points at the original shows that IDs
    // are copied as they are. Only the remap below turns them towards the copy.
    original->m_Next = original;
    original->m_Deck = original;

    CopySerializedState(*original, *copy);
    EXPECT_STREQ(copy->GetName(), "Ace");
    EXPECT_EQ(copy->m_Next.Get(), original);
    EXPECT_EQ(copy->m_Deck.Get(), original);

    RedirectAll redirect(*copy);
    IDRemapTransfer remap(redirect, kNoTransferFlags, true);
    copy->TransferRemap(remap);
    EXPECT_EQ(copy->m_Next.Get(), copy);
    EXPECT_EQ(copy->m_Deck.Get(), copy);

    TypeTree tree;
    BuildTypeTree(*copy, tree, kNoTransferFlags);
    std::vector<std::string> fields;
    for (const TypeTree& field : tree.m_Children)
        fields.push_back(std::string(field.GetType()) + " " + std::string(field.GetName()));
    EXPECT_EQ(tree.GetName(), "Base");
    EXPECT_EQ(tree.GetType(), "Card");
    // The cached reference appears as a PPtr too: both kinds are described alike in the stored
    // form.
    EXPECT_THAT(fields, ElementsAre("string m_Name", "PPtr<Card> m_Next", "PPtr<NamedObject> m_Deck"));
}

TEST_F(ObjectReferenceTest, APPtrKeepsTheIDOfALostTargetAndACachedReferenceDropsIt)
{
    Card* card = CreateObject<Card>();
    const InstanceID cardID = card->GetInstanceID();
    const PPtr<Card> persistent(card);
    const CachedObjectReference<Card> cached(cardID);

    DestroySingleObject(card);

    // The order of these checks matters. The cached reference still reports the old ID until Get
    // looks for the target, finds nothing and clears the ID, even on a const reference.
    EXPECT_EQ(cached.GetInstanceID(), cardID);
    EXPECT_EQ(cached.Get(), nullptr);
    EXPECT_EQ(cached.GetInstanceID(), kNoInstanceID);
    EXPECT_EQ(persistent.Get(), nullptr);
    EXPECT_EQ(persistent.GetInstanceID(), cardID);
}

TEST_F(ObjectReferenceTest, AFileObjectIsLoadedOnUseAndAgainAfterItWasDestroyed)
{
    constexpr InstanceID kCardID = 6;
    MockObjectStorage storage;
    const PPtr<Card> reference(kCardID);
    EXPECT_EQ(reference.GetIfLoaded(), nullptr);

    // Two loads for three uses: the arrow loads the card, the Get inside the destroy call finds it
    // in memory, and the last Get has to load it anew.
    EXPECT_CALL(storage, LoadObject(kCardID)).Times(2).WillRepeatedly([](InstanceID instanceID) {
        return CreateObjectFromClassID(Card::kClassID, instanceID);
    });
    EXPECT_EQ(reference->GetInstanceID(), kCardID);
    DestroyObjectLocked(reference.Get());
    EXPECT_NE(reference.Get(), nullptr);
}

TEST_F(ObjectReferenceTest, AnObjectOfAnotherClassResolvesToNull)
{
    Object* other = CreateObject<EditorExtension>();

    EXPECT_EQ(ObjectCast<Object>(other), other);
    EXPECT_EQ(ObjectCast<Card>(other), nullptr);
    // The object is in memory under this ID, so it is the class check that makes both references
    // yield null.
    EXPECT_EQ(PPtr<Card>(other->GetInstanceID()).Get(), nullptr);
    EXPECT_EQ(CachedObjectReference<Card>(other->GetInstanceID()).Get(), nullptr);
}
