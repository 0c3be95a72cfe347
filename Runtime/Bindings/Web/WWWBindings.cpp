// The internal calls of VeltoEngine.WWW. The managed object owns one reference of its native request, in its field
// `nativeRequest`, until it is disposed or finalized.
#include "Bindings/Web/WWWBindings.h"

#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Thread.h"
#include "Graphics/Textures/ImageLoading.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Lifetime/Destruction.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/InternalCall.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Web/ExtractAssetBundleFromWWW.h"
#include "Web/WWWCached.h"
#include "Web/WWWSoundDownload.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace
{
// Logged by the bytes, texture and audio clip calls, which then return null for a cached request.
constexpr const char* kDataRefusal = "WWWCached data can only be accessed using the assetBundle property!";

// The requests that managed objects own, so that those of objects never finalized are released when the runtime stops.
Mutex s_HeldLock;
// Each pointer in the set stands for one reference still to be released. Both the set and that
// duty end in LetGo or in ReleaseUnfinalizedWebRequests, whichever takes the pointer out first.
std::unordered_set<WWW*> s_Held;

// Takes over the reference that creating the request gave; the caller must not release it.
void Hold(MonoObject* self, WWW* request)
{
    {
        const ScopedLock lock(s_HeldLock);
        s_Held.insert(request);
    }
    SetNativePointerOfField(self, kWebRequestPointerField, request);
}

// Only strikes the request off the set. The reference stays with the caller, who has to release
// it.
void LetGo(WWW* request)
{
    const ScopedLock lock(s_HeldLock);
    s_Held.erase(request);
}

WWW* GetRequest(MonoObject* self)
{
    return static_cast<WWW*>(GetNativePointerOfField(self, kWebRequestPointerField));
}

// A null object and a disposed one raise the same managed exception. The return below relies on
// the raise not coming back.
WWW& GetRequestOrRaise(MonoObject* self)
{
    WWW* request = self != nullptr ? GetRequest(self) : nullptr;
    if (request == nullptr)
        RaiseNullExceptionMessage("WWW class has already been disposed.");
    return *request;
}

// The array is flat: name, value, name, value. A null array gives no headers, and a name that
// comes again takes the later value.
WWW::Headers ToHeaders(MonoArray* pairs)
{
    WWW::Headers headers;
    if (pairs == nullptr)
        return headers;
    const std::uintptr_t length = mono_array_length(pairs);
    // Needs a whole pair to go on: with five elements it reads the pairs at 0 and 2 and leaves the
    // last one out. Adding to the index, rather than taking one from the unsigned length, keeps an
    // empty array from wrapping round.
    for (std::uintptr_t index = 0; index + 1 < length; index += 2)
    {
        headers[ScriptingStringToStdString(mono_array_get(pairs, MonoString*, index))] =
            ScriptingStringToStdString(mono_array_get(pairs, MonoString*, index + 1));
    }
    return headers;
}

void WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* body, MonoArray* headers)
{
    const std::uint8_t* bytes = nullptr;
    // With null bytes, -1 tells that there is no body at all; an empty array gives length 0
    // instead, so the two cases stay apart.
    int length = -1;
    if (body != nullptr)
    {
        // Points straight into the managed array; no copy is made here.
        bytes = reinterpret_cast<const std::uint8_t*>(mono_array_addr_with_size(body, 1, 0));
        length = static_cast<int>(mono_array_length(body));
    }
    Hold(self, WWW::Create(ScriptingStringToStdString(url), bytes, length, ToHeaders(headers), false, 0, 0));
}

// Creates the cached kind of request, for which only the asset bundle can be read as data. InitWWW
// makes its requests through WWW::Create instead.
void WWW_ctor(MonoObject* self, MonoString* url, int version, std::uint32_t crc)
{
    Hold(self, new WWWCached(ScriptingStringToStdString(url), version, crc));
}

// Disposing cancels; the finalizer, on the runtime's own thread, hands the reference to the main thread.
void WWW_DestroyWWW(MonoObject* self, bool cancel)
{
    // Reads the field without raising, so that disposing twice, or finalizing after a dispose,
    // simply does nothing.
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return;
    // The field is cleared and the set entry removed before the reference goes, so neither a later
    // call nor the clean-up at shutdown can release it a second time.
    SetNativePointerOfField(self, kWebRequestPointerField, nullptr);
    LetGo(request);
    // Off the main thread the cancel flag has no effect: the request is only released, later. The
    // plus sign turns the lambda into a plain function pointer.
    if (!Thread::IsMainThread())
        return ReleaseAfterFinalizer(
            +[](void* released) { static_cast<WWW*>(released)->Release(); }, request);
    // Cancelling has to come before the release, which may be the last one and end the request.
    if (cancel)
        request->Cancel();
    request->Release();
}

bool WWW_get_isDone(MonoObject* self)
{
    return GetRequestOrRaise(self).IsDone();
}

float WWW_get_progress(MonoObject* self)
{
    return GetRequestOrRaise(self).GetProgress();
}

std::int64_t WWW_get_announcedSize(MonoObject* self)
{
    return static_cast<std::int64_t>(GetRequestOrRaise(self).GetAnnouncedSize());
}

float WWW_get_uploadProgress(MonoObject* self)
{
    return GetRequestOrRaise(self).GetUploadProgress();
}

MonoString* WWW_get_error(MonoObject* self)
{
    const std::optional<std::string> error = GetRequestOrRaise(self).GetError();
    // A null string tells the script that there is no error.
    return error ? ScriptingStringNew(*error) : nullptr;
}

MonoString* WWW_get_responseHeadersString(MonoObject* self)
{
    return ScriptingStringNew(GetRequestOrRaise(self).GetResponseHeaders());
}

// Returns a managed copy of the data. Before the data is ready the array is empty, not null; null
// is kept for the cached refusal.
MonoArray* WWW_get_bytes(MonoObject* self)
{
    WWW& request = GetRequestOrRaise(self);
    if (request.GetType() == WWWType::Cached)
    {
        LogError(kDataRefusal);
        return nullptr;
    }
    const bool isReady = request.IsDataReady();
    const std::uint8_t* data = isReady ? request.GetData() : nullptr;
    const std::size_t size = data != nullptr ? request.GetSize() : 0;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), size);
    // With no data the pointer is null, and memcpy must not be given that even for zero bytes.
    if (size != 0)
        std::memcpy(mono_array_addr_with_size(array, 1, 0), data, size);
    return array;
}

// A new texture as scripts and the engine make one from code: reset to defaults, then woken as created from code.
Texture2D* CreateTexture2DObject()
{
    auto* texture = CreateObject<Texture2D>();
    texture->ResetDefaults();
    texture->OnLoaded(LoadMode::CreatedFromCode);
    return texture;
}

// Before the data is ready the decoder runs with no bytes, which leaves its 8 x 8 placeholder.
MonoObject* WWW_GetTexture(MonoObject* self, bool markNonReadable)
{
    WWW& request = GetRequestOrRaise(self);
    if (request.GetType() == WWWType::Cached)
    {
        LogError(kDataRefusal);
        return nullptr;
    }
    Texture2D* texture = CreateTexture2DObject();
    // The pointer is asked for only once the data is ready, and the size only when there is a
    // pointer, so the decoder gets either both or null and 0.
    const std::uint8_t* data = request.IsDataReady() ? request.GetData() : nullptr;
    const std::size_t size = data != nullptr ? request.GetSize() : 0;
    LoadImageIntoTexture(*texture, data, size, false, markNonReadable);
    return ObjectToScriptingWrapper(texture);
}

// A new clip fed by the request; null, with the clip gone again, when the request cannot feed one.
MonoObject* WWW_GetAudioClip(MonoObject* self, bool threeD, bool stream, int audioType)
{
    WWW& request = GetRequestOrRaise(self);
    if (request.GetType() == WWWType::Cached)
    {
        LogError(kDataRefusal);
        return nullptr;
    }
    AudioClip* clip = CreateObject<AudioClip>();
    clip->ResetDefaults();
    clip->OnLoaded(LoadMode::CreatedFromCode);
    clip->m_3D = threeD;
    if (!InitFromWWW(*clip, request, stream, static_cast<AudioType>(audioType)))
    {
        // No script has a wrapper for the clip yet, so nothing else would destroy it.
        DestroyObjectImmediate(clip);
        return nullptr;
    }
    return ObjectToScriptingWrapper(clip);
}

int WWW_get_maximumSize(MonoObject* self)
{
    const std::size_t size = GetRequestOrRaise(self).GetMaximumSize();
    // Limits the size to what a managed int can hold: 3000000000 is reported as 2147483647 rather
    // than as a negative number.
    return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}

void WWW_set_maximumSize(MonoObject* self, int size)
{
    // A negative size counts as 0; cast directly, -1 would become the largest possible size.
    GetRequestOrRaise(self).SetMaximumSize(static_cast<std::size_t>(std::max(size, 0)));
}

// Makes no check for the cached kind, since this is the one data property that such a request
// allows.
MonoObject* WWW_get_assetBundle(MonoObject* self)
{
    return ObjectToScriptingWrapper(ExtractAssetBundleFromWWW(GetRequestOrRaise(self)));
}

// The name ".ctor" binds a managed constructor directly to WWW_ctor, while InitWWW is an ordinary
// method.
const InternalCallTable kWWWCalls("VeltoEngine.WWW",
                                  {
                                      INTERNAL_CALL("InitWWW", WWW_InitWWW),
                                      INTERNAL_CALL(".ctor", WWW_ctor),
                                      INTERNAL_CALL("DestroyWWW", WWW_DestroyWWW),
                                      INTERNAL_CALL("get_isDone", WWW_get_isDone),
                                      INTERNAL_CALL("get_progress", WWW_get_progress),
                                      INTERNAL_CALL("get_uploadProgress", WWW_get_uploadProgress),
                                      INTERNAL_CALL("get_announcedSize", WWW_get_announcedSize),
                                      INTERNAL_CALL("get_error", WWW_get_error),
                                      INTERNAL_CALL("get_responseHeadersString", WWW_get_responseHeadersString),
                                      INTERNAL_CALL("get_bytes", WWW_get_bytes),
                                      INTERNAL_CALL("GetTexture", WWW_GetTexture),
                                      INTERNAL_CALL("GetAudioClip", WWW_GetAudioClip),
                                      INTERNAL_CALL("get_assetBundle", WWW_get_assetBundle),
                                      INTERNAL_CALL("get_maximumSize", WWW_get_maximumSize),
                                      INTERNAL_CALL("set_maximumSize", WWW_set_maximumSize),
                                  });
} // namespace

void ReleaseUnfinalizedWebRequests()
{
    std::unordered_set<WWW*> held;
    {
        const ScopedLock lock(s_HeldLock);
        // Takes the whole set under the lock and releases outside it, so the lock is not held
        // while requests are torn down. The shared set is left empty, and a second call releases
        // nothing.
        held.swap(s_Held);
    }
    for (WWW* request : held)
        request->Release();
}
