// The internal calls of VeltoEngine.SocialPlatforms.GameCenter.GameCenterPlatform.
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingStrings.h"
#include "Services/Social/GameCenter.h"

#include <mono/metadata/object.h>

namespace
{
// Copies a managed string array into native strings, in the same order, so the native call that
// takes the list does not read the managed array.
std::vector<std::string> ToStrings(MonoArray* array)
{
    std::vector<std::string> strings;
    // The length is read only from a real array. A null array counts as zero elements and gives an
    // empty list.
    const std::size_t count = array != nullptr ? mono_array_length(array) : 0;
    for (std::size_t index = 0; index < count; ++index)
        strings.push_back(ScriptingStringToStdString(mono_array_get(array, MonoString*, index)));
    return strings;
}

// The image comes back as a managed object already, so it needs no wrapping here, unlike the
// user's name and ID, which are turned into managed strings.
MonoObject* GameCenterPlatform_Internal_UserImage()
{
    return GameCenterUserImage();
}

// Returns nothing, as do the other load calls: a script cannot take the loaded data from the
// return of this call.
void GameCenterPlatform_Internal_LoadFriends()
{
    GameCenterLoadFriends();
}

void GameCenterPlatform_Internal_LoadUsers(MonoArray* userIDs)
{
    // A null array and an empty one look the same from here on, as both arrive as an empty list.
    GameCenterLoadUsers(ToStrings(userIDs));
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    GameCenterLoadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    GameCenterLoadAchievements();
}

void GameCenterPlatform_Internal_LoadScores(MonoString* category)
{
    GameCenterLoadScores(ScriptingStringToStdString(category));
}

void GameCenterPlatform_Internal_Authenticate()
{
    GameCenterAuthenticate();
}

// Asks the native side anew on each call; no answer is kept here.
bool GameCenterPlatform_Internal_Authenticated()
{
    return GameCenterIsAuthenticated();
}

bool GameCenterPlatform_Internal_Underage()
{
    return GameCenterIsUnderage();
}

// Makes a new managed string from the native name on each call.
MonoString* GameCenterPlatform_Internal_UserName()
{
    return ScriptingStringNew(GameCenterUserName());
}

MonoString* GameCenterPlatform_Internal_UserID()
{
    return ScriptingStringNew(GameCenterUserID());
}

void GameCenterPlatform_Internal_ReportProgress(MonoString* identifier, double progress)
{
    GameCenterReportProgress(ScriptingStringToStdString(identifier), progress);
}

// The score is 64 bits wide, so the managed declaration has to use a long; a 32-bit integer there
// would not match this signature.
void GameCenterPlatform_Internal_ReportScore(std::int64_t score, MonoString* category)
{
    GameCenterReportScore(score, ScriptingStringToStdString(category));
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    GameCenterResetAllAchievements();
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    GameCenterShowAchievementsUI();
}

void GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    GameCenterShowLeaderboardUI();
}

// The time scope passes through as the plain integer that the script gave, with no mapping in
// between.
void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(MonoString* category, int timeScope)
{
    GameCenterShowSpecificLeaderboardUI(ScriptingStringToStdString(category), timeScope);
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(bool shown)
{
    GameCenterSetShowDefaultAchievementBanner(shown);
}

// None of these functions takes the managed object as its first parameter, so the managed methods
// have to be static. For an instance method the runtime would pass the object first, and each
// argument would land one place too far along. A changed parameter here needs the same change in
// the managed declaration.
const InternalCallTable kGameCenterPlatformCalls(
    "VeltoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
    {
        INTERNAL_CALL("Internal_Authenticate", GameCenterPlatform_Internal_Authenticate),
        INTERNAL_CALL("Internal_Authenticated", GameCenterPlatform_Internal_Authenticated),
        INTERNAL_CALL("Internal_Underage", GameCenterPlatform_Internal_Underage),
        INTERNAL_CALL("Internal_UserName", GameCenterPlatform_Internal_UserName),
        INTERNAL_CALL("Internal_UserID", GameCenterPlatform_Internal_UserID),
        INTERNAL_CALL("Internal_UserImage", GameCenterPlatform_Internal_UserImage),
        INTERNAL_CALL("Internal_LoadFriends", GameCenterPlatform_Internal_LoadFriends),
        INTERNAL_CALL("Internal_LoadUsers", GameCenterPlatform_Internal_LoadUsers),
        INTERNAL_CALL("Internal_LoadAchievementDescriptions", GameCenterPlatform_Internal_LoadAchievementDescriptions),
        INTERNAL_CALL("Internal_LoadAchievements", GameCenterPlatform_Internal_LoadAchievements),
        INTERNAL_CALL("Internal_LoadScores", GameCenterPlatform_Internal_LoadScores),
        INTERNAL_CALL("Internal_ReportProgress", GameCenterPlatform_Internal_ReportProgress),
        INTERNAL_CALL("Internal_ReportScore", GameCenterPlatform_Internal_ReportScore),
        INTERNAL_CALL("Internal_ResetAllAchievements", GameCenterPlatform_Internal_ResetAllAchievements),
        INTERNAL_CALL("Internal_ShowAchievementsUI", GameCenterPlatform_Internal_ShowAchievementsUI),
        INTERNAL_CALL("Internal_ShowLeaderboardUI", GameCenterPlatform_Internal_ShowLeaderboardUI),
        INTERNAL_CALL("Internal_ShowSpecificLeaderboardUI", GameCenterPlatform_Internal_ShowSpecificLeaderboardUI),
        INTERNAL_CALL("Internal_ShowDefaultAchievementBanner",
                      GameCenterPlatform_Internal_ShowDefaultAchievementBanner),
    });
} // namespace
