/*
 * Checks the chain of listeners that an object calls for its events, above all what happens when a
 * listener changes that chain or destroys the sender in the middle of a call. Every listener
 * writes its name and the event's number into one shared list, so a single comparison shows who
 * heard what and in which order.
 */
#include "Objects/EditorExtension.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;

namespace
{
struct Listener
{
    // Another callback: with the same user data it makes another listener.
    static void Ignore(void*, Object*, ObjectEvent) {}

    static void Hear(void* userData, Object* sender, ObjectEvent event)
    {
        Listener& listener = *static_cast<Listener*>(userData);
        // A sender must still be found by its ID while its listeners run, also during the event of
        // its destruction.
        EXPECT_EQ(FindObjectInMemory(sender->GetInstanceID()), sender);
        // The entry is noted before the reaction runs, so whatever the reaction sets off stands
        // after it in the list.
        listener.heard.push_back(listener.name + std::to_string(static_cast<int>(event)));
        if (listener.reaction)
            listener.reaction();
    }

    std::string name;
    std::vector<std::string>& heard;
    std::function<void()> reaction = nullptr;
};

class EventManagerTest : public ObjectTest
{
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        m_Object = CreateObject<EditorExtension>();
        // A is added before B in each test, which makes B the newer one.
        Add(m_A);
        Add(m_B);
    }

    void Add(Listener& listener) { m_Object->AddListener(Listener::Hear, &listener); }
    void Remove(Listener& listener) { m_Object->RemoveListener(Listener::Hear, &listener); }
    void BecomeVisible() { m_Object->InvokeEventCallbacks(ObjectEvent::BecameVisible); }

    Object* m_Object = nullptr;

    // Each listener's name and the number of the event it heard.
    std::vector<std::string> m_Heard;
    Listener m_A{"A", m_Heard};
    Listener m_B{"B", m_Heard};
    Listener m_C{"C", m_Heard};
};
} // namespace

TEST_F(EventManagerTest, TheNewestListenerHearsFirstAndRemovalTakesOutOneMatch)
{
    Add(m_A);
    BecomeVisible();
    Remove(m_C);
    m_Object->RemoveListener(Listener::Ignore, &m_A);
    Remove(m_A);
    m_Object->InvokeEventCallbacks(ObjectEvent::BecameInvisible);
    DestroySingleObject(m_Object);

    // Newest first, the chain is A, B, A. Removing C, which was never added, and Ignore, which is
    // another callback, changes nothing; removing A takes out its newest entry, so B and A hear
    // events 1 and 2.
    EXPECT_THAT(m_Heard, ElementsAre("A0", "B0", "A0", "B1", "A1", "B2", "A2"));
}

TEST_F(EventManagerTest, AListenerMayChangeTheChainThatIsBeingCalled)
{
    Add(m_C);
    m_C.reaction = [this] {
        Remove(m_C);
        Remove(m_B);
        Add(m_A);
    };

    BecomeVisible();
    BecomeVisible();

    // The chain starts as C, B, A. C's reaction leaves the old A and a new one: the first round
    // still reaches the old A but not the new, the second round reaches both.
    EXPECT_THAT(m_Heard, ElementsAre("C0", "A0", "A0", "A0"));
}

TEST_F(EventManagerTest, AListenerMayDestroyTheSenderEvenWhileItIsBeingDestroyed)
{
    const InstanceID senderID = m_Object->GetInstanceID();
    // B hears the destruction it causes and asks for it again from inside. That second request
    // must do nothing, and A, which had not yet heard event 0, hears only event 2.
    m_B.reaction = [this] { DestroySingleObject(m_Object); };

    BecomeVisible();

    EXPECT_THAT(m_Heard, ElementsAre("B0", "B2", "A2"));
    EXPECT_EQ(FindObjectInMemory(senderID), nullptr);
}
