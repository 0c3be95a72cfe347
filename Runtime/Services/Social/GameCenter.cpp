/*
 * Connects the social service to the managed platform class, whose callbacks are invoked by method
 * name. Answers that arrive later are put in a queue guarded by s_QueueMutex, and
 * DeliverGameCenterResults hands them to the scripts one at a time; answers known at once are
 * called directly. The local player's photo is kept beside this as a GC handle, replaced through
 * StoreLocalPlayerImage.
 */
#include "Services/Social/GameCenter.h"

#include "Core/Log/Console.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Thread.h"
#include "Graphics/Textures/ImageLoading.h"
#include "Graphics/Textures/Texture2D.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingWrapper.h"
#include "Scripting/ThreadAttachment.h"
#include "Services/Social/GameCenterInternal.h"

#include <atomic>
#include <deque>
#include <optional>

using namespace GameCenterDetail;

namespace
{
constexpr const char* kPlatformNamespace = "VeltoEngine.SocialPlatforms.GameCenter";
constexpr const char* kPlatformClass = "GameCenterPlatform";
constexpr int kPlaceholderSide = 76;

struct QueuedResult
{
    // Just the pointer is kept, so the name must outlive the queue entry; a string literal does.
    const char* method;
    int argument;
};

// Created before main, as the queue may be filled from any thread.
Mutex s_QueueMutex;
std::deque<QueuedResult> s_Queue;
// The scripts' domain, as the main thread last saw it, for other threads to attach to.
std::atomic<MonoDomain*> s_Domain = nullptr;
// The local player's photo, held by GC handle while a player is signed in.
std::uint32_t s_LocalPlayerImage = 0;

// A texture as the engine makes one from code: reset to defaults, then woken as created from code.
Texture2D* NewTexture()
{
    auto* texture = CreateObject<Texture2D>(MemoryLabel::Texture);
    texture->ResetDefaults();
    texture->OnLoaded(LoadMode::CreatedFromCode);
    return texture;
}

void StoreLocalPlayerImage(MonoObject* image)
{
    // A handle keeps its image from being collected until it is freed, so the old one goes before
    // the new one is stored. Zero stands for no image, and passing null just clears.
    if (s_LocalPlayerImage != 0)
        ScriptingGCHandleFree(s_LocalPlayerImage);
    s_LocalPlayerImage = image != nullptr ? ScriptingGCHandleNew(image) : 0;
}
} // namespace

namespace GameCenterDetail
{
ScriptingInvocation PlatformInvocation(const char* method)
{
    return ScriptingInvocation(kPlatformNamespace, kPlatformClass, method);
}

void InvokeOnAnyThread(ScriptingInvocation& invocation)
{
    if (Thread::IsMainThread())
    {
        invocation.InvokeChecked();
        return;
    }
    MonoDomain* domain = s_Domain.load();
    // The domain is unknown until the first DeliverGameCenterResults; until then a call from
    // another thread is dropped.
    if (domain == nullptr)
        return;
    const ScopedThreadAttach attach(domain);
    // The attach can be refused when all places are taken, and managed code must not run on an
    // unattached thread.
    if (CheckThreadIsAttached())
        invocation.InvokeChecked();
}

void CallPlatform(const char* method, int argument)
{
    ScriptingInvocation invocation = PlatformInvocation(method);
    // kNoArgument marks a callback without parameters; any other value, 0 included, is passed on.
    if (argument != kNoArgument)
        invocation.arguments.AddInt(argument);
    InvokeOnAnyThread(invocation);
}

void QueueResult(const char* method, int argument)
{
    const ScopedLock lock(s_QueueMutex);
    s_Queue.push_back({method, argument});
}

int Succeeded(const std::string& error)
{
    // An empty error text means success, which the managed callbacks receive as the integer 1.
    return error.empty() ? 1 : 0;
}

MonoObject* NewPlaceholderImage()
{
    Texture2D* texture = NewTexture();
    texture->InitTexture(kPlaceholderSide, kPlaceholderSide, kTexFormatARGB32, 0);
    return ObjectToScriptingWrapper(texture);
}

MonoObject* NewImage(const std::vector<std::uint8_t>& png)
{
    Texture2D* texture = NewTexture();
    LoadImageIntoTexture(*texture, png.data(), png.size(), false, false);
    return ObjectToScriptingWrapper(texture);
}

MonoObject* ConvertPhoto(const SocialImage& photo)
{
    // There are three outcomes: no error gives the downloaded picture, an error with bytes gives
    // the cached picture, and an error without bytes gives the placeholder. The caller thus gets
    // an image even after a failed download.
    if (photo.error.empty())
        return NewImage(photo.png);
    PrintConsole("Failed to download image: %s\n", photo.error.c_str());
    if (photo.hasNoPhoto)
        PrintConsole("The user probably does not have a profile photo set up\n");
    if (photo.png.empty())
        return NewPlaceholderImage();
    PrintConsole("Using cached image\n");
    return NewImage(photo.png);
}
} // namespace GameCenterDetail

void GameCenterAuthenticate()
{
    SocialService& service = GetSocialService();
    if (!service.IsSupported())
    {
        PrintConsole("Warning, GameCenter is not supported on this device\n");
        CallPlatform("AuthenticateCallbackWrapper", 0);
        return;
    }
    // A player who is already signed in is answered at once, without loading the photo again.
    if (service.GetLocalPlayer() != nullptr)
    {
        CallPlatform("AuthenticateCallbackWrapper", 1);
        return;
    }
    service.Authenticate([](const std::string& error) {
        if (!error.empty())
        {
            PrintConsole("Failed to authenticate local user %s\n", error.c_str());
            QueueResult("AuthenticateCallbackWrapper", 0);
            return;
        }
        PrintConsole("User authenticated\n");
        SocialService& signedIn = GetSocialService();
        // Success is reported only after the photo request has answered, and the image is stored
        // before the result is queued, so that a script can ask for it from its callback. A failed
        // photo does not turn the sign-in into a failure.
        signedIn.LoadPhoto(signedIn.GetLocalPlayer()->playerID, [](SocialImage photo) {
            StoreLocalPlayerImage(ConvertPhoto(photo));
            QueueResult("AuthenticateCallbackWrapper", 1);
        });
    });
}

bool GameCenterIsAuthenticated()
{
    const SocialService& service = GetSocialService();
    // An unsupported service counts as not signed in, and the player is then not asked for.
    return service.IsSupported() && service.GetLocalPlayer() != nullptr;
}

bool GameCenterIsUnderage()
{
    const SocialPlayer* player = GetSocialService().GetLocalPlayer();
    return player != nullptr && player->isUnderage;
}

std::string GameCenterUserName()
{
    const SocialPlayer* player = GetSocialService().GetLocalPlayer();
    return player != nullptr ? player->alias : std::string();
}

std::string GameCenterUserID()
{
    const SocialPlayer* player = GetSocialService().GetLocalPlayer();
    return player != nullptr ? player->playerID : std::string();
}

MonoObject* GameCenterUserImage()
{
    if (GameCenterIsAuthenticated() && s_LocalPlayerImage != 0)
    {
        if (MonoObject* image = ScriptingGCHandleGetTarget(s_LocalPlayerImage))
            return image;
    }
    MonoObject* placeholder = NewPlaceholderImage();
    // Storing the placeholder lets a signed-in player without a held photo get the same image on
    // the next call instead of a new texture.
    StoreLocalPlayerImage(placeholder);
    return placeholder;
}

void GameCenterReportScore(std::int64_t score, std::string_view category)
{
    GetSocialService().ReportScore(
        score, category, [](const std::string& error) { QueueResult("ScoreCallbackWrapper", Succeeded(error)); });
}

void GameCenterShowAchievementsUI()
{
    GetSocialService().ShowAchievements();
}

void GameCenterShowLeaderboardUI()
{
    // An empty category and no time scope leave the choice of leaderboard and period to the
    // service.
    GetSocialService().ShowLeaderboard({}, std::nullopt);
}

void GameCenterShowSpecificLeaderboardUI(std::string_view category, int timeScope)
{
    GetSocialService().ShowLeaderboard(category, timeScope);
}

void DeliverGameCenterResults()
{
    // Refreshed on each call, even with nothing queued, because InvokeOnAnyThread attaches other
    // threads to this domain.
    s_Domain = mono_domain_get();
    ReleaseDisposedLeaderboards();
    // Held while the answer runs, so that a producer waits for it.
    const ScopedLock lock(s_QueueMutex);
    if (s_Queue.empty())
        return;
    // One result for each call: three queued results take three calls, in the order they were
    // queued. The entry is copied and removed first, so it is not delivered again.
    const QueuedResult result = s_Queue.front();
    s_Queue.pop_front();
    CallPlatform(result.method, result.argument);
}

std::size_t GetQueuedGameCenterResultCount()
{
    const ScopedLock lock(s_QueueMutex);
    return s_Queue.size();
}

void ResetGameCenterState()
{
    {
        // The lock covers just the queue and is released before the caches and the image are
        // dropped.
        const ScopedLock lock(s_QueueMutex);
        s_Queue.clear();
    }
    ForgetAchievementCache();
    ForgetLeaderboards();
    StoreLocalPlayerImage(nullptr);
}
