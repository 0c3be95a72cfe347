// What the parts of the game service's engine side share: calls of the managed GameCenterPlatform by name, the queue
// of answers that the player loop delivers, the records handed to managed code and the textures of photos and
// images. Main thread, or a thread attached to the runtime, unless said.
#pragma once

#include "Platform/Social/SocialService.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingRecords.h"

#include <cstdint>
#include <string>

namespace GameCenterDetail
{
// An answer that calls its method without an argument.
inline constexpr int kNoArgument = -1000;
inline constexpr const char* kGameCenterNamespace = "VeltoEngine.SocialPlatforms.GameCenter";

// Calls a static entry point of GameCenterPlatform with an int, or without an argument for kNoArgument.
void CallPlatform(const char* method, int argument);
// A call of a static entry point, for its arguments to be added.
ScriptingInvocation PlatformInvocation(const char* method);
// Runs a call, after a check; attaches a thread other than the main one for the call.
void InvokeOnAnyThread(ScriptingInvocation& invocation);
// Any thread.
void QueueResult(const char* method, int argument);

int Succeeded(const std::string& error);

// The managed records of the game service's answers, looked up afresh, as the runtime may have been restarted.
ScriptingRecordType UserProfileRecord();
ScriptingRecordType AchievementDescriptionRecord();
ScriptingRecordType AchievementRecord();
ScriptingRecordType ScoreRecord();
void WriteScore(ScriptingRecordWriter writer, const SocialScore& score);
MonoArray* NewScoreArray(const std::vector<SocialScore>& scores);

// The managed wrapper of a new 76 x 76 empty texture, for a player without a photo.
MonoObject* NewPlaceholderImage();
// The managed wrapper of a texture of the image's size filled from its PNG bytes.
MonoObject* NewImage(const std::vector<std::uint8_t>& png);
// A photo as it came: the image, or the placeholder when none came, with what went wrong printed.
MonoObject* ConvertPhoto(const SocialImage& photo);

// The leaderboard records of the managed GcLeaderboard objects whose finalizers have run. Main thread.
void ReleaseDisposedLeaderboards();
void ForgetAchievementCache();
void ForgetLeaderboards();
} // namespace GameCenterDetail
