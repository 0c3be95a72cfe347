#pragma once

// The rules of play as small formulas over the catalogue's numbers: levels from experience for players and cards,
// stamina on the server's clock, a card's score multiplier and the bonuses of a score. Pure functions.
#include "Tools/Server/Catalogue.h"

#include <cstdint>

struct Stamina
{
    int count = 0;
    std::int64_t nextTime = 0; // Unix seconds of the next recovery point; 0 while full
};

struct LevelSpan
{
    int level = 1;
    std::int64_t start = 0; // experience at which the level begins
    std::int64_t next = 0;  // experience at which the next one begins; equal to start at the top level
};

namespace GameRules
{
// Experience at which `level` begins, for a table whose first step is `first` and grows by `step` each level.
std::int64_t LevelStart(int level, int first, int step);
LevelSpan PlayerLevel(const Rules& rules, std::int64_t experience);
LevelSpan CardLevel(const Rules& rules, const RarityRules& rarity, std::int64_t experience);
// How far into its level `experience` is, 0 to 1, as the client computes it; 1 at the top level.
double Progress(const LevelSpan& span, std::int64_t experience);
double CardRate(const RarityRules& rarity, int level);

// Adds the points that came due by `now`, one every recovery period.
Stamina Recover(const Rules& rules, Stamina stamina, std::int64_t now);
// Takes `amount` points from a recovered record; the clock starts when it leaves full.
Stamina Spend(const Rules& rules, Stamina stamina, int amount, std::int64_t now);
Stamina Full(const Rules& rules);

// The leader card's share of a score, as the client shows it: (level - 1) x 0.0015 x the rarity's multiplier.
double LeaderBonus(int leaderLevel, int rarityIndex);
int RarityIndex(const std::string& rarity);
} // namespace GameRules
