#include "Platform/Social/AccountSocialService.h"

#include "Core/Log/Console.h"

#include <algorithm>

namespace
{
constexpr const char* kNoAccount = "The requested operation could not be completed because no player is signed in";
constexpr const char* kNotSignedIn = "The requested operation could not be completed because the local player has "
                                     "not been authenticated";
SocialService* s_Service = nullptr;
} // namespace

const SocialPlayer* AccountSocialService::GetLocalPlayer() const
{
    return m_IsSignedIn && m_Account ? &*m_Account : nullptr;
}

std::string AccountSocialService::TakeFailure(bool needsPlayer)
{
    if (!m_Failures.empty())
    {
        std::string reason = std::move(m_Failures.front());
        m_Failures.pop_front();
        return reason;
    }
    if (needsPlayer && GetLocalPlayer() == nullptr)
        return kNotSignedIn;
    return {};
}

void AccountSocialService::Answer(Completion completion, std::string error)
{
    m_Answers.emplace_back(std::move(completion), std::move(error));
}

void AccountSocialService::Authenticate(Completion completion)
{
    std::string error = TakeFailure(false);
    if (error.empty() && !m_Account)
        error = kNoAccount;
    m_IsSignedIn = error.empty();
    Answer(std::move(completion), std::move(error));
}

void AccountSocialService::ReportAchievement(std::string_view identifier, double percentComplete, bool /*showsBanner*/,
                                             Completion completion)
{
    std::string error = TakeFailure(true);
    if (error.empty())
    {
        double& best = m_Achievements[std::string(identifier)];
        best = std::max(best, percentComplete);
    }
    Answer(std::move(completion), std::move(error));
}

void AccountSocialService::ReportScore(std::int64_t value, std::string_view category, Completion completion)
{
    std::string error = TakeFailure(true);
    if (error.empty())
        m_Scores[std::string(category)].push_back(value);
    Answer(std::move(completion), std::move(error));
}

void AccountSocialService::ResetAchievements(Completion completion)
{
    std::string error = TakeFailure(true);
    if (error.empty())
        m_Achievements.clear();
    Answer(std::move(completion), std::move(error));
}

void AccountSocialService::ShowAchievements()
{
    PrintConsole("Game service: achievements shown\n");
}

void AccountSocialService::ShowLeaderboard(std::string_view category, std::optional<int> timeScope)
{
    const std::string name(category.empty() ? "every leaderboard" : category);
    if (timeScope)
        PrintConsole("Game service: %s shown for time scope %d\n", name.c_str(), *timeScope);
    else
        PrintConsole("Game service: %s shown\n", name.c_str());
}

void AccountSocialService::DeliverAnswers()
{
    // A completion may make new requests, which are answered at the next delivery.
    std::vector<std::pair<Completion, std::string>> answers;
    answers.swap(m_Answers);
    for (auto& [completion, error] : answers)
    {
        if (completion)
            completion(error);
    }
}

SocialService& GetSocialService()
{
    static AccountSocialService s_Fallback;
    return s_Service != nullptr ? *s_Service : s_Fallback;
}

void SetSocialService(SocialService* service)
{
    s_Service = service;
}
