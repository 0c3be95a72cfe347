// The engine's side of the game service for scripts: requests go to the device's social service, and answers reach
// the managed VeltoEngine.SocialPlatforms.GameCenter.GameCenterPlatform (and GcLeaderboard) by method name. Lists of
// players, descriptions, achievements and scores are handed over as they come; the notification that a request is
// done waits in a queue, of which the player loop delivers one each frame, at its end. The queue may be filled, and
// a leaderboard disposed, from any thread; the rest is main thread only.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void GameCenterAuthenticate();
bool GameCenterIsAuthenticated();
bool GameCenterIsUnderage();
// Empty while no player is signed in.
std::string GameCenterUserName();
std::string GameCenterUserID();
// The signed-in player's photo; before that, or without one, a new 76 x 76 placeholder, kept from then on.
MonoObject* GameCenterUserImage();

// Answers FriendsCallbackWrapper at once while no player is signed in.
void GameCenterLoadFriends();
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs);
void GameCenterLoadAchievementDescriptions();
void GameCenterLoadAchievements();
// Answers ProgressCallbackWrapper; a percentage no higher than the one cached is refused at once, and the cache is
// loaded first when there is none. A failed report is taken out of the cache again, so that it may be tried again.
void GameCenterReportProgress(std::string_view identifier, double percentComplete);
void GameCenterReportScore(std::int64_t score, std::string_view category);
// The best all-time score of the category, to ScoreLoaderCallbackWrapper.
void GameCenterLoadScores(std::string_view category);
void GameCenterResetAllAchievements();
void GameCenterSetShowDefaultAchievementBanner(bool shown);
void GameCenterShowAchievementsUI();
void GameCenterShowLeaderboardUI();
void GameCenterShowSpecificLeaderboardUI(std::string_view category, int timeScope);

// Loads for a managed GcLeaderboard, which receives the answer. Returns the handle of a new native record, for the
// object to keep; ranks `from` to `from + count - 1`, or the scores of the players named.
std::intptr_t GameCenterLeaderboardLoadScores(MonoObject* leaderboard, std::string_view category, int from, int count,
                                              int playerScope, int timeScope);
std::intptr_t GameCenterLeaderboardLoadScoresWithUsers(MonoObject* leaderboard, std::string_view category,
                                                       int timeScope, std::vector<std::string> playerIDs);
bool GameCenterLeaderboardIsLoading(std::intptr_t handle);
// Any thread, a finalizer's included: the record is released on the main thread.
void GameCenterLeaderboardDispose(std::intptr_t handle);

// One queued answer to the managed side, if any waits; releases the disposed leaderboards.
void DeliverGameCenterResults();
// How many answers wait, for tests.
std::size_t GetQueuedGameCenterResultCount();
// Forgets the queue, the achievement cache, the leaderboards and the player's photo, for tests.
void ResetGameCenterState();
