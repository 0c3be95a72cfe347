/*
 * Turns experience into level spans and elapsed time into stamina, keeping no state between calls.
 * Both level lookups share one search over LevelStart, and Progress reads the span they return. A
 * stamina record goes through Recover before Spend, because Spend adds no points that have come
 * due.
 */
#include "Tools/Server/GameRules.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{
// The client's table of rarity texts, index 0 to 3; 1 to 3 carry the leader multipliers.
constexpr std::array<std::string_view, 4> kRarityTexts = {"N", "R", "SR", "UR"};
constexpr std::array<double, 4> kLeaderMultipliers = {1.0, 1.08, 1.25, 1.5};
constexpr double kLeaderBonusPerLevel = 0.0015;

LevelSpan LevelFor(std::int64_t experience, int first, int step, int maxLevel)
{
    LevelSpan span;
    span.level = 1;
    // Experience equal to a level's start already counts as that level.
    while (span.level < maxLevel && GameRules::LevelStart(span.level + 1, first, step) <= experience)
        ++span.level;
    span.start = GameRules::LevelStart(span.level, first, step);
    span.next = span.level < maxLevel ? GameRules::LevelStart(span.level + 1, first, step) : span.start;
    return span;
}
} // namespace

std::int64_t GameRules::LevelStart(int level, int first, int step)
{
    const std::int64_t steps = std::max(level, 1) - 1;
    // With first 100 and step 50, level 4 begins at 3 * 100 + 50 * 3 * 2 / 2 = 450.
    return steps * first + static_cast<std::int64_t>(step) * steps * (steps - 1) / 2;
}

LevelSpan GameRules::PlayerLevel(const Rules& rules, std::int64_t experience)
{
    return LevelFor(experience, rules.levelFirstExperience, rules.levelStepExperience, rules.maxLevel);
}

LevelSpan GameRules::CardLevel(const Rules& rules, const RarityRules& rarity, std::int64_t experience)
{
    return LevelFor(experience, rules.cardLevelFirstExperience, rules.cardLevelStepExperience, rarity.maxLevel);
}

double GameRules::Progress(const LevelSpan& span, std::int64_t experience)
{
    // At the top level both ends are equal, and the division below would be by zero.
    if (span.next <= span.start)
        return 1.0;
    return 1.0 - static_cast<double>(span.next - experience) / static_cast<double>(span.next - span.start);
}

double GameRules::CardRate(const RarityRules& rarity, int level)
{
    return 1.0 + rarity.rateStep * (level - 1);
}

Stamina GameRules::Recover(const Rules& rules, Stamina stamina, std::int64_t now)
{
    if (stamina.count >= rules.staminaMax)
        return Full(rules);
    // Zero below full means no clock is running, so the first point is a whole period away.
    if (stamina.nextTime == 0)
        stamina.nextTime = now + rules.staminaRecoverySeconds;
    if (now >= stamina.nextTime)
    {
        // With a period of 300, nextTime 1000 and now 1700, 1 + 700 / 300 gives 3 points and
        // nextTime moves to 1900, keeping the part period already waited.
        const std::int64_t due = 1 + (now - stamina.nextTime) / rules.staminaRecoverySeconds;
        // Compared in 64 bits, so a long absence cannot overflow the cast below.
        if (due >= rules.staminaMax - stamina.count)
            return Full(rules);
        stamina.count += static_cast<int>(due);
        stamina.nextTime += due * rules.staminaRecoverySeconds;
    }
    return stamina;
}

Stamina GameRules::Spend(const Rules& rules, Stamina stamina, int amount, std::int64_t now)
{
    if (amount <= 0)
        return stamina;
    // Below full the running clock stays, so spending again does not delay the next point.
    if (stamina.count >= rules.staminaMax)
        stamina.nextTime = now + rules.staminaRecoverySeconds;
    stamina.count -= amount;
    return stamina;
}

Stamina GameRules::Full(const Rules& rules)
{
    return {rules.staminaMax, 0};
}

double GameRules::LeaderBonus(int leaderLevel, int rarityIndex)
{
    const double multiplier = rarityIndex >= 0 && rarityIndex < static_cast<int>(kLeaderMultipliers.size())
                                  ? kLeaderMultipliers[static_cast<std::size_t>(rarityIndex)]
                                  : 1.0;
    // Level 11 at index 2 gives 10 * 0.0015 * 1.25 = 0.01875; level 1 gives nothing.
    return (leaderLevel - 1) * kLeaderBonusPerLevel * multiplier;
}

int GameRules::RarityIndex(const std::string& rarity)
{
    const auto found = std::find(kRarityTexts.begin(), kRarityTexts.end(), rarity);
    // An unknown text counts as index 0, the same as "N".
    return found != kRarityTexts.end() ? static_cast<int>(found - kRarityTexts.begin()) : 0;
}
