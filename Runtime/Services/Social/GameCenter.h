// The engine's side of the game service for scripts: requests go to the device's social service, and answers reach
// the managed VeltoEngine.SocialPlatforms.GameCenter.GameCenterPlatform by method name. An answer that can be given
// at once is called directly; the others wait in a queue, of which the player loop delivers one each frame, at its
// end. The queue may be filled from any thread; the rest is main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void GameCenterAuthenticate();
bool GameCenterIsAuthenticated();
bool GameCenterIsUnderage();
// Empty while no player is signed in.
std::string GameCenterUserName();
std::string GameCenterUserID();
// Answers ProgressCallbackWrapper; a percentage no higher than the one reported before in this run is refused at
// once. A failed report is forgotten, so that it may be tried again.
void GameCenterReportProgress(std::string_view identifier, double percentComplete);
void GameCenterReportScore(std::int64_t score, std::string_view category);
void GameCenterResetAllAchievements();
void GameCenterSetShowDefaultAchievementBanner(bool shown);
void GameCenterShowAchievementsUI();
void GameCenterShowLeaderboardUI();
void GameCenterShowSpecificLeaderboardUI(std::string_view category, int timeScope);

// One queued answer to the managed side, if any waits.
void DeliverGameCenterResults();
// How many answers wait, for tests.
std::size_t GetQueuedGameCenterResultCount();
// Forgets what this run reported, for tests.
void ResetGameCenterState();
