// Friends and other players: their profiles reach the managed side at once, their photos as each one comes, and the
// notification that the list is complete waits in the queue.
#include "Core/Log/Console.h"
#include "Services/Social/GameCenter.h"
#include "Services/Social/GameCenterInternal.h"

#include <memory>

using namespace GameCenterDetail;

namespace
{
enum class PlayerList
{
    Users = 0,
    Friends = 1,
};

// A friends list that could not be loaded answers false, so that it is not taken for a player without friends.
void TriggerCallback(PlayerList list, bool succeeded = true)
{
    if (list == PlayerList::Friends)
        QueueResult("TriggerFriendsCallbackWrapper", succeeded ? 1 : 0);
    else
        QueueResult("TriggerUsersCallbackWrapper", kNoArgument);
}

void SetProfile(PlayerList list, const SocialPlayer& player, int index)
{
    const ScriptingRecordType type = UserProfileRecord();
    MonoObject* record = type.NewBoxed();
    ScriptingRecordWriter writer(type, record);
    writer.SetString("m_UserName", player.alias);
    writer.SetString("m_UserID", player.playerID);
    writer.SetInt("m_IsFriend", list == PlayerList::Friends ? 1 : 0);
    writer.SetObject("m_Image", nullptr);
    ScriptingInvocation call = PlatformInvocation(list == PlayerList::Friends ? "SetFriends" : "SetUser");
    call.arguments.AddRecord(record);
    call.arguments.AddInt(index);
    if (record != nullptr)
        InvokeOnAnyThread(call);
}

void ProcessPlayers(PlayerList list, const std::vector<SocialPlayer>& players)
{
    const int count = static_cast<int>(players.size());
    CallPlatform(list == PlayerList::Friends ? "ClearFriends" : "ClearUsers", count);
    // Each load counts its own photos, so that two loads at once do not finish each other.
    auto finishedPhotos = std::make_shared<int>(0);
    for (int index = 0; index < count; ++index)
    {
        SetProfile(list, players[index], index);
        GetSocialService().LoadPhoto(players[index].playerID, [list, index, count, finishedPhotos](SocialImage photo) {
            ScriptingInvocation call =
                PlatformInvocation(list == PlayerList::Friends ? "SetFriendImage" : "SetUserImage");
            call.arguments.AddObject(ConvertPhoto(photo));
            call.arguments.AddInt(index);
            InvokeOnAnyThread(call);
            if (++*finishedPhotos == count)
                TriggerCallback(list);
        });
    }
    if (count == 0)
        TriggerCallback(list);
}

void LoadPlayers(const std::vector<std::string>& playerIDs, PlayerList list)
{
    if (playerIDs.empty())
    {
        TriggerCallback(list);
        return;
    }
    GetSocialService().LoadPlayers(playerIDs, [list](const std::string& error, std::vector<SocialPlayer> players) {
        if (!error.empty() || players.empty())
        {
            PrintConsole("Error while loading user list\n");
            TriggerCallback(list, error.empty());
            return;
        }
        ProcessPlayers(list, players);
    });
}
} // namespace

void GameCenterLoadFriends()
{
    if (!GameCenterIsAuthenticated())
    {
        PrintConsole("Must authenticate first\n");
        CallPlatform("FriendsCallbackWrapper", 0);
        return;
    }
    GetSocialService().LoadFriends([](const std::string& error, std::vector<std::string> playerIDs) {
        if (!error.empty())
        {
            PrintConsole("Error while loading user list\n");
            TriggerCallback(PlayerList::Friends, false);
            return;
        }
        LoadPlayers(playerIDs, PlayerList::Friends);
    });
}

void GameCenterLoadUsers(const std::vector<std::string>& playerIDs)
{
    LoadPlayers(playerIDs, PlayerList::Users);
}

ScriptingRecordType GameCenterDetail::UserProfileRecord()
{
    return ScriptingRecordType(kGameCenterNamespace, "GcUserProfileData");
}
