// The internal calls of VeltoEngine.SocialPlatforms.GameCenter.GcLeaderboard. The object keeps the handle of its
// native leaderboard record in `m_InternalLeaderboard`; a new load replaces the record, and disposing gives it up.
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingStrings.h"
#include "Services/Social/GameCenter.h"

#include <mono/metadata/object.h>

namespace
{
// The field is looked up by this name, so renaming it in the managed class means changing it here
// too.
constexpr const char* kLeaderboardField = "m_InternalLeaderboard";

// The pointer-sized field holds an integer handle, not an address to follow; 0 stands for no
// record.
std::intptr_t GetHandle(MonoObject* self)
{
    return reinterpret_cast<std::intptr_t>(GetNativePointerOfField(self, kLeaderboardField));
}

// Disposes the record in the field, then stores the new handle. With 5 in the field and 7 passed
// in, 5 is disposed and 7 stored. The handle passed in must not be the one already stored, or the
// field would keep a disposed record.
void SetHandle(MonoObject* self, std::intptr_t handle)
{
    GameCenterLeaderboardDispose(GetHandle(self));
    SetNativePointerOfField(self, kLeaderboardField, reinterpret_cast<void*>(handle));
}

std::vector<std::string> ToStrings(MonoArray* array)
{
    std::vector<std::string> strings;
    const std::size_t count = array != nullptr ? mono_array_length(array) : 0;
    for (std::size_t index = 0; index < count; ++index)
        strings.push_back(ScriptingStringToStdString(mono_array_get(array, MonoString*, index)));
    return strings;
}

void GcLeaderboard_Internal_LoadScores(MonoObject* self, MonoString* category, int from, int count, int userScope,
                                       int timeScope)
{
    // The load is an argument, so it runs before SetHandle does: the old record is disposed only
    // after the new load has returned its handle.
    SetHandle(self, GameCenterLeaderboardLoadScores(self, ScriptingStringToStdString(category), from, count, userScope,
                                                    timeScope));
}

void GcLeaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope,
                                                MonoArray* userIDs)
{
    // A null user array is passed on as an empty list.
    SetHandle(self, GameCenterLeaderboardLoadScoresWithUsers(self, ScriptingStringToStdString(category), timeScope,
                                                             ToStrings(userIDs)));
}

bool GcLeaderboard_Loading(MonoObject* self)
{
    return GameCenterLeaderboardIsLoading(GetHandle(self));
}

// Also from the finalizer, on the runtime's own thread.
void GcLeaderboard_Dispose(MonoObject* self)
{
    // Storing 0 makes a repeat harmless to the old record: when the finalizer comes after an
    // explicit dispose, it finds 0 in the field, not the handle already given up.
    SetHandle(self, 0);
}

const InternalCallTable kGcLeaderboardCalls("VeltoEngine.SocialPlatforms.GameCenter.GcLeaderboard",
                                            {
                                                INTERNAL_CALL("Internal_LoadScores", GcLeaderboard_Internal_LoadScores),
                                                INTERNAL_CALL("Internal_LoadScoresWithUsers",
                                                              GcLeaderboard_Internal_LoadScoresWithUsers),
                                                INTERNAL_CALL("Loading", GcLeaderboard_Loading),
                                                INTERNAL_CALL("Dispose", GcLeaderboard_Dispose),
                                            });
} // namespace
