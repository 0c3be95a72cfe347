// The native side of the test assembly's Social: a game service of the test's own, with or without a player, whose
// answers the test hands over when it likes, as a device does between frames.
#include "Bindings/InternalCallTable.h"
#include "Platform/Social/AccountSocialService.h"
#include "Scripting/ScriptingStrings.h"
#include "Services/Social/GameCenter.h"

#include <memory>

namespace
{
std::unique_ptr<AccountSocialService> s_Service;

void Social_UseDevice(MonoString* alias, MonoString* playerID)
{
    ResetGameCenterState();
    s_Service = std::make_unique<AccountSocialService>();
    if (alias != nullptr)
        s_Service->SetAccount({.alias = ScriptingStringToStdString(alias),
                               .playerID = ScriptingStringToStdString(playerID),
                               .isUnderage = false});
    SetSocialService(s_Service.get());
}

void Social_FailNext(MonoString* reason)
{
    if (s_Service != nullptr)
        s_Service->FailNextRequest(ScriptingStringToStdString(reason));
}

void Social_DeliverAnswers()
{
    if (s_Service != nullptr)
        s_Service->DeliverAnswers();
}

MonoString* Social_get_userName()
{
    return ScriptingStringNew(GameCenterUserName());
}

int Social_get_reportedScoreCount()
{
    if (s_Service == nullptr)
        return 0;
    int count = 0;
    for (const auto& [category, scores] : s_Service->GetScores())
        count += static_cast<int>(scores.size());
    return count;
}

int Social_get_queuedAnswerCount()
{
    return static_cast<int>(GetQueuedGameCenterResultCount());
}

const InternalCallTable kSocialCalls("VeltoEngine.Testing.Social",
                                     {
                                         INTERNAL_CALL("UseDevice", Social_UseDevice),
                                         INTERNAL_CALL("FailNext", Social_FailNext),
                                         INTERNAL_CALL("DeliverAnswers", Social_DeliverAnswers),
                                         INTERNAL_CALL("get_userName", Social_get_userName),
                                         INTERNAL_CALL("get_reportedScoreCount", Social_get_reportedScoreCount),
                                         INTERNAL_CALL("get_queuedAnswerCount", Social_get_queuedAnswerCount),
                                     });
} // namespace
