// The native side of the test assembly's Social: a game service of the test's own, with or without a player, with
// other players, achievements and scores in its store, whose answers the test hands over when it likes, as a device
// does between frames.
#include "Bindings/InternalCallTable.h"
#include "Platform/Social/AccountSocialService.h"
#include "Scripting/ScriptingStrings.h"
#include "Services/Social/GameCenter.h"

#include <mono/metadata/object.h>

#include <memory>
#include <utility>

namespace
{
// Null until a test calls UseDevice or UseAccount; the functions below that use it check for that.
// The engine is given the raw pointer, so the service has to stay here for as long as it is the
// current one.
std::unique_ptr<AccountSocialService> s_Service;

// Copies the bytes out, so that the result does not depend on the managed array afterwards. A null
// array gives an empty vector, which is how a script passes no picture. The elements must be one
// byte wide, as the address is computed with that size.
std::vector<std::uint8_t> ToBytes(MonoArray* bytes)
{
    if (bytes == nullptr)
        return {};
    const auto* data = reinterpret_cast<const std::uint8_t*>(mono_array_addr_with_size(bytes, 1, 0));
    return std::vector<std::uint8_t>(data, data + mono_array_length(bytes));
}

// The age is not known here, so the player starts as not underage; UseAccount overrides it.
SocialPlayer PlayerOf(MonoString* alias, MonoString* playerID)
{
    return {.alias = ScriptingStringToStdString(alias),
            .playerID = ScriptingStringToStdString(playerID),
            .isUnderage = false};
}

// Each call starts over with an empty service, so players, scores and achievements added before
// are gone. A null alias makes a device with no player, and the player ID is then ignored.
void Social_UseDevice(MonoString* alias, MonoString* playerID)
{
    // Comes first, while the service that the earlier state came from still exists; the assignment
    // below destroys it.
    ResetGameCenterState();
    s_Service = std::make_unique<AccountSocialService>();
    if (alias != nullptr)
        s_Service->SetAccount(PlayerOf(alias, playerID));
    SetSocialService(s_Service.get());
}

// A device whose player, of the age and with the photo given, signs in when asked.
void Social_UseAccount(MonoString* alias, MonoString* playerID, bool isUnderage, MonoArray* photo)
{
    // Null for the alias gives a fresh device without an account, so that the one with age and
    // photo can be set below.
    Social_UseDevice(nullptr, nullptr);
    SocialPlayer player = PlayerOf(alias, playerID);
    player.isUnderage = isUnderage;
    s_Service->SetAccount(std::move(player), ToBytes(photo));
}

void Social_AddPlayer(MonoString* alias, MonoString* playerID, bool isFriend, MonoArray* photo)
{
    // Without a device the call is quietly ignored, as in the other functions that add to the
    // store.
    if (s_Service != nullptr)
        s_Service->AddPlayer(PlayerOf(alias, playerID), isFriend, ToBytes(photo));
}

void Social_AddAchievement(MonoString* identifier, MonoString* title, int points, bool hidden, MonoArray* image)
{
    if (s_Service == nullptr)
        return;
    SocialAchievementDescription description;
    description.identifier = ScriptingStringToStdString(identifier);
    description.title = ScriptingStringToStdString(title);
    // Both descriptions are derived from the title, which must be set by now: "Runner" gives
    // "Runner done" and "Runner to do".
    description.achievedDescription = description.title + " done";
    description.unachievedDescription = description.title + " to do";
    description.isHidden = hidden;
    description.maximumPoints = points;
    s_Service->AddAchievementDescription(std::move(description), ToBytes(image));
}

// A date of 0 is now.
void Social_AddScoreDated(MonoString* playerID, MonoString* category, std::int64_t value, std::int64_t date)
{
    if (s_Service == nullptr)
        return;
    SocialScore score;
    score.playerID = ScriptingStringToStdString(playerID);
    score.category = ScriptingStringToStdString(category);
    score.value = value;
    // Passed on unchanged, 0 included; the service is left to put in the present time.
    score.date = date;
    s_Service->AddScore(std::move(score));
}

void Social_AddScore(MonoString* playerID, MonoString* category, std::int64_t value)
{
    Social_AddScoreDated(playerID, category, value, 0);
}

// Progress the service holds for the signed-in player, reported from elsewhere.
void Social_AddProgress(MonoString* identifier, double percentComplete)
{
    // Goes through the same call that reports progress, with a callback that does nothing, so the
    // answer to this report reaches no script.
    if (s_Service != nullptr)
        s_Service->ReportAchievement(ScriptingStringToStdString(identifier), percentComplete, false,
                                     [](const std::string&) {});
}

// Arms a failure ahead of time: call it before the request that is to fail, with the reason that
// request should give.
void Social_FailNext(MonoString* reason)
{
    if (s_Service != nullptr)
        s_Service->FailNextRequest(ScriptingStringToStdString(reason));
}

// Answers wait in the service until this is called, so a test can look at the state between a
// request and its answer.
void Social_DeliverAnswers()
{
    if (s_Service != nullptr)
        s_Service->DeliverAnswers();
}

// Read from the Game Center layer and not from the service, so a test sees the name the engine
// itself goes by.
MonoString* Social_get_userName()
{
    return ScriptingStringNew(GameCenterUserName());
}

// Counts the scores in the store that carry the local player's ID, whichever way they got there,
// so scores added with AddScore under that ID count too. With local ID "a" and scores of "a", "b"
// and "a", the answer is 2.
int Social_get_reportedScoreCount()
{
    if (s_Service == nullptr)
        return 0;
    int count = 0;
    const std::string localID = GameCenterUserID();
    for (const SocialScore& score : s_Service->GetScores())
        count += score.playerID == localID ? 1 : 0;
    return count;
}

// These are results queued in the Game Center layer, a different stage from the answers still
// pending in the service, which hasPendingAnswers reports.
int Social_get_queuedAnswerCount()
{
    return static_cast<int>(GetQueuedGameCenterResultCount());
}

bool Social_get_hasPendingAnswers()
{
    // The null test comes first, so without a device the answer is false.
    return s_Service != nullptr && s_Service->HasPendingAnswers();
}

// Ties the extern methods of the managed Social class to the functions above by name; a property's
// getter is listed with its get_ prefix. Renaming a method, or changing its parameters, has to be
// done on both sides together, since the runtime passes arguments according to the managed
// declaration.
const InternalCallTable kSocialCalls("VeltoEngine.Testing.Social",
                                     {
                                         INTERNAL_CALL("UseDevice", Social_UseDevice),
                                         INTERNAL_CALL("UseAccount", Social_UseAccount),
                                         INTERNAL_CALL("AddPlayer", Social_AddPlayer),
                                         INTERNAL_CALL("AddAchievement", Social_AddAchievement),
                                         INTERNAL_CALL("AddScore", Social_AddScore),
                                         INTERNAL_CALL("AddScoreDated", Social_AddScoreDated),
                                         INTERNAL_CALL("AddProgress", Social_AddProgress),
                                         INTERNAL_CALL("FailNext", Social_FailNext),
                                         INTERNAL_CALL("DeliverAnswers", Social_DeliverAnswers),
                                         INTERNAL_CALL("get_userName", Social_get_userName),
                                         INTERNAL_CALL("get_reportedScoreCount", Social_get_reportedScoreCount),
                                         INTERNAL_CALL("get_queuedAnswerCount", Social_get_queuedAnswerCount),
                                         INTERNAL_CALL("get_hasPendingAnswers", Social_get_hasPendingAnswers),
                                     });
} // namespace
