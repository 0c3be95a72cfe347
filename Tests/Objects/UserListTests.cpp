/*
 * Checks lists of users whose links are known at both ends, so that either end can clear, move or
 * die without leaving a dangling link. SetUp puts A, B and C into the asset's list in that order,
 * and TellUsers sends a message and returns the receivers. The expected orders follow from two
 * rules: users are told from last to first, and removing an entry moves the last one into its
 * place.
 */
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/EditorExtension.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/UserList.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace
{
class User final : public EditorExtension
{
    DECLARE_OBJECT_CLASS_WITH_ID(User, EditorExtension, ClassID{210}, false)

public:
    explicit User(MemoryLabel label) : Super(label) {}

    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnDidModifyMotion, Receive);
    }

    // Sends a message to the users and answers who got it, in order.
    std::vector<User*> TellUsers()
    {
        m_List.SendMessageToUsers(Messages::kOnDidModifyMotion);
        return std::exchange(s_Told, {});
    }

    UserList m_List{*this};
    UserListNode m_Node{*this};
    std::function<void()> m_Reaction;

private:
    static void Receive(Object& receiver, MessageID, const MessageArgument&)
    {
        User& user = static_cast<User&>(receiver);
        s_Told.push_back(&user);
        if (user.m_Reaction)
            user.m_Reaction();
    }

    // Static, so that TellUsers can still hand it over after a reaction has destroyed the sender.
    // The exchange there also empties it for the next call.
    static inline std::vector<User*> s_Told;
};

class UserListTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterObjectClass<User>({.initialize = User::InitializeClass}); }

    void SetUp() override
    {
        ObjectTest::SetUp();
        m_Asset = CreateObject<User>();
        for (User** user : {&m_A, &m_B, &m_C})
        {
            *user = CreateObject<User>();
            m_Asset->m_List.AddUser((*user)->m_Node);
        }
    }

    User* m_Asset = nullptr;
    User* m_A = nullptr;
    User* m_B = nullptr;
    User* m_C = nullptr;
};
} // namespace

TEST_F(UserListTest, ANodeLeavesItsListWhenItJoinsAnotherOrItsOwnerDies)
{
    m_B->m_List.AddUser(m_A->m_Node);
    // Taking A out of [A, B, C] moves C to the front, giving [C, B]; told from the back, that is B
    // and then C.
    EXPECT_THAT(m_Asset->TellUsers(), ElementsAre(m_B, m_C));

    DestroySingleObject(m_C);
    EXPECT_THAT(m_Asset->TellUsers(), ElementsAre(m_B));
    EXPECT_THAT(m_B->TellUsers(), ElementsAre(m_A));
}

TEST_F(UserListTest, ClearingAListRemovesAllItsLinksFromTheOtherEnds)
{
    m_A->m_List.LinkWith(m_Asset->m_List);
    m_A->m_List.LinkWith(m_A->m_List);
    m_A->m_List.LinkWith(m_Asset->m_List);
    m_Asset->m_List.LinkWith(m_B->m_List);
    // Each LinkWith adds an entry at both ends, so linking a list with itself adds two and
    // repeated links are kept.
    EXPECT_THAT(m_A->TellUsers(), ElementsAre(m_Asset, m_A, m_A, m_Asset));

    m_A->m_List.Clear();
    EXPECT_THAT(m_A->TellUsers(), IsEmpty());
    EXPECT_THAT(m_Asset->TellUsers(), UnorderedElementsAre(m_A, m_B, m_B, m_C));

    m_B->m_List.Clear();
    EXPECT_THAT(m_Asset->TellUsers(), ElementsAre(m_C, m_B, m_A));
}

TEST_F(UserListTest, AReceiverThatLeavesDoesNotHideTheNextUser)
{
    m_B->m_Reaction = [this] { m_B->m_Node.Clear(); };

    EXPECT_THAT(m_Asset->TellUsers(), ElementsAre(m_C, m_B, m_A));
    EXPECT_THAT(m_Asset->TellUsers(), ElementsAre(m_C, m_A));
}

TEST_F(UserListTest, AReceiverMayDestroyTheSender)
{
    m_B->m_Reaction = [this] { DestroySingleObject(m_Asset); };

    EXPECT_THAT(m_Asset->TellUsers(), ElementsAre(m_C, m_B));
    // The list died with its owner, so A is neither told nor left with a link to it.
    EXPECT_FALSE(m_A->m_Node.IsLinked());
}

TEST_F(UserListTest, ALinkMovedWithinItsListIsStillFoundFromTheOtherEnd)
{
    m_Asset->m_List.LinkWith(m_B->m_List);
    m_A->m_Node.Clear();
    m_B->m_List.Clear();
    // The link with B's list starts at index 3 and moves to 0 when A leaves. B's end must follow
    // that move, or clearing would remove the wrong entry. Taking out index 0 then gives [C, B].
    EXPECT_THAT(m_Asset->TellUsers(), ElementsAre(m_B, m_C));
}

TEST_F(UserListTest, AReceiverThatTakesOutSeveralUsersLeavesTheRestToBeTold)
{
    m_C->m_Reaction = [this] {
        m_A->m_Node.Clear();
        m_C->m_Node.Clear();
    };
    // Removing A and then C shrinks the list from three entries to [B] while the loop stands at
    // index 2. The next index, 1, is past the end, so the loop has to adjust to the new size to
    // reach B.
    EXPECT_THAT(m_Asset->TellUsers(), ElementsAre(m_C, m_B));
}

TEST_F(UserListTest, ClearingGivesTheRoomForTheLinksBack)
{
    BaseAllocator& allocator = *MemoryManager::AllocatorForLabel(MemoryLabel::DynamicArray);
    m_Asset->m_List.Reserve(1000);
    const std::size_t reserved = allocator.GetAllocatedMemorySize();

    m_Asset->m_List.Clear();
    EXPECT_GE(reserved - allocator.GetAllocatedMemorySize(), 1000 * sizeof(void*));
    EXPECT_FALSE(m_A->m_Node.IsLinked());

    // Clearing an already empty list must be harmless.
    m_Asset->m_List.Clear();
    EXPECT_EQ(m_Asset->m_List.GetCount(), 0);
    EXPECT_THAT(m_Asset->TellUsers(), IsEmpty());
}
