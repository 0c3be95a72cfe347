// The native side of the test assembly's Play: scenes of script behaviours, the frame's clock and the log.
#include "Animation/Memory/ChainedAllocator.h"
#include "Assets/Resources/TextAsset.h"
#include "Assets/Resources/UnloadUnusedAssets.h"
#include "Bindings/InternalCallTable.h"
#include "Input/InputManager.h"
#include "Objects/Application/ApplicationRequests.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Lifetime/ScriptCreation.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/ObjectRegistry.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ShapeModule.h"
#include "Particles/ParticleSystem.h"
#include "Scripting/Coroutine.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tests/Scripting/PlaySupport.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/HumanoidBody.h"
#include "Tests/Support/LogCapture.h"

#include <optional>

namespace
{
// Holds a value while a test is capturing the log. The readers below treat an empty one as a log
// without messages.
std::optional<LogCapture> s_Log;

// Turns the component a script hands over into its game object. A component with no native object,
// or with no game object, raises a null reference exception in the managed caller. The return
// relies on that raise not coming back.
GameObject& GameObjectOrRaise(MonoObject* component)
{
    auto* native = ObjectCast<Component>(ResolveWrapperToObject(component));
    if (native == nullptr || native->GetGameObject() == nullptr)
        RaiseNullException();
    return *native->GetGameObject();
}

MonoObject* Play_AddScript(MonoString* name, MonoObject* type)
{
    // The temporary string lives until the end of the whole statement, so the pointer from c_str
    // stays valid during the call.
    GameObject& gameObject = CreateGameObjectWithTransform(ScriptingStringToStdString(name).c_str());
    return ToMono(AddComponentByScriptingType(gameObject, ToScripting(type)));
}

MonoObject* Play_AddScriptBeside(MonoObject* sibling, MonoObject* type)
{
    return ToMono(AddComponentByScriptingType(GameObjectOrRaise(sibling), ToScripting(type)));
}

// Sets up a particle system for a test of collision messages: a burst of one particle, with
// collisions against the world reported to scripts.
void Play_AddParticleSpray(MonoObject* sibling, float speed)
{
    auto* system = static_cast<ParticleSystem*>(AddComponent(GameObjectOrRaise(sibling), ClassID::ParticleSystem));
    // With the shape module off, no emitter shape spreads the particle's start.
    system->GetShapeModule().enabled = false;
    system->GetInitialModule().startSpeed.scalar = speed;
    EmissionModule& emission = system->GetEmissionModule();
    // With the steady rate at zero the burst is the sole source of particles, so the number of
    // collisions does not depend on how long the test runs.
    emission.rate.scalar = 0.0f;
    emission.burstCount = 1;
    emission.burstCounts[0] = 1;
    CollisionModule& collision = system->GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.collisionMessages = true;
    // Comes last, so that the system starts with its modules already configured.
    system->Play();
}

// A humanoid walking on the spot's +z at 1.4 a second, played by an Animator, with the script on its root.
MonoObject* Play_AddWalkingHumanoid(MonoString* name, MonoObject* type, bool ikPass)
{
    // The humanoid is built from this allocator, so it is declared first and is destroyed after
    // the humanoid.
    strovan::memory::ChainedAllocator allocator(1 << 16);
    const strovan::Humanoid humanoid = strovan::MakeHumanoid(allocator);
    const HumanoidBody body = MakeHumanoidBody(humanoid, ScriptingStringToStdString(name).c_str(), kNoInstanceID);
    // Without an animator no script is added, and the managed caller gets null.
    if (AddWalkAnimator(body, humanoid, ikPass, 1.4f) == nullptr)
        return nullptr;
    // The script joins the root after the animator, so the animator already exists when the script
    // is created.
    return ToMono(AddComponentByScriptingType(*body.root, ToScripting(type)));
}

void Play_SetActive(MonoObject* component, bool active)
{
    GameObject& gameObject = GameObjectOrRaise(component);
    if (active)
        gameObject.Activate();
    else
        gameObject.Deactivate();
}

void Play_DestroyGameObject(MonoObject* component)
{
    // The object is gone when this returns, and so is the component that was passed in to name it.
    DestroyObjectImmediate(&GameObjectOrRaise(component));
}

void Play_SendJointBreak(MonoObject* component, float force)
{
    // The message is known here, so its definition is used directly. Play_SendEngineMessage has to
    // look one up by its name.
    GameObjectOrRaise(component).SendMessageToComponents(Messages::kOnJointBreak, MessageArgument::FromFloat(force));
}

// The engine message of that name to every component of the game object. The value is what the message's kind
// carries: a boxed int, bool or float, or for a message of a managed object the object itself; null for none.
void Play_SendEngineMessage(MonoObject* component, MonoString* name, MonoObject* value)
{
    GameObject& gameObject = GameObjectOrRaise(component);
    const std::string wanted = ScriptingStringToStdString(name);
    const MessageHandler& handler = GetMessageHandler();
    // Message IDs run from 0 without gaps, so counting up visits every definition until the name
    // fits.
    for (MessageID message = 0; message < handler.GetMessageCount(); ++message)
    {
        const MessageDefinition& definition = handler.GetMessageDefinition(message);
        if (wanted != definition.GetName())
            continue;
        MessageArgument argument;
        // The message's own definition, not the type of the value, decides how the value is read.
        // Nothing compares the two, so a test has to box the matching type: a boxed float for a
        // Float message, never an int.
        switch (definition.GetParameter())
        {
        case MessageParameter::Integer:
            // Unboxing gives a pointer to the value inside the managed object, which therefore
            // must not be null for this kind and the next two.
            argument = MessageArgument::FromInt(*static_cast<const std::int32_t*>(mono_object_unbox(value)));
            break;
        case MessageParameter::Boolean:
            // A managed bool is read through Mono's own type and compared with 0 to get a native
            // bool.
            argument = MessageArgument::FromBool(*static_cast<const MonoBoolean*>(mono_object_unbox(value)) != 0);
            break;
        case MessageParameter::Float:
            argument = MessageArgument::FromFloat(*static_cast<const float*>(mono_object_unbox(value)));
            break;
        case MessageParameter::ManagedObject:
            // A reference is passed on as it is, since there is nothing to unbox.
            argument = MessageArgument::FromManaged(ToScripting(value));
            break;
        // The argument stays as it was constructed and the value is not looked at, so null is fine
        // here.
        default:
            break;
        }
        gameObject.SendMessageToComponents(definition, argument);
        // Ends the search at the first match. Reaching the end of the loop therefore means that
        // the name is unknown.
        return;
    }
    // A misspelt name fails the test with the name in the text, instead of passing as a message
    // that nobody handled.
    RaiseNullExceptionMessage("No engine message is named %s", wanted.c_str());
}

float Play_get_frameSeconds()
{
    // The fixed frame length of the test engine, not a measured time, so a test can work out
    // exactly how many frames a wait takes.
    return static_cast<float>(ScriptingTestEngine::kFrameSeconds);
}

int Play_get_coroutinesWithHandles()
{
    return static_cast<int>(Coroutine::CountWithManagedObject());
}

int Play_get_finalizerReleases()
{
    return static_cast<int>(CountFinalizerReleases());
}

int Play_get_frame()
{
    return GetTimeManager()->GetFrameCount();
}

float Play_get_time()
{
    return static_cast<float>(GetTimeManager()->GetCurrentTime());
}

bool Play_get_inFixedStep()
{
    return GetTimeManager()->IsInFixedStep();
}

// What the player would read after the frame: whether a script asked to quit (Application.CancelQuit takes it back).
bool Play_get_quitRequested()
{
    const InputManager* input = GetInputManager();
    // Without an input manager there is nobody to have taken the request, and the answer is false.
    return input != nullptr && input->IsQuitRequested();
}

// The address a script asked the application to open, taken before the player opens it; null when none waits.
MonoString* Play_TakeOpenedAddress()
{
    const std::optional<std::string> address = GetApplicationRequests().TakeURLToOpen();
    // Null means that no address was waiting. An address that is present but empty would come back
    // as an empty string.
    return address.has_value() ? ScriptingStringNew(*address) : nullptr;
}

bool Play_RecordSound(MonoString* path)
{
    return ScriptingTestEngine::RecordSound(ScriptingStringToStdString(path));
}

void Play_CaptureLog()
{
    // Ends the old capture before the new one begins, so two never overlap and messages from
    // before this call are not in the new one.
    s_Log.reset();
    s_Log.emplace();
}

// Copies the messages into a managed array of strings in the order the capture lists them. Without
// a capture the array is empty rather than null.
MonoArray* Play_LoggedMessages()
{
    const std::vector<std::string> messages = s_Log ? s_Log->Messages() : std::vector<std::string>();
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), messages.size());
    // Storing a reference goes through Mono's setter, which tells the garbage collector about it.
    // A plain write into the array could leave the collector unaware of the new string.
    for (std::size_t index = 0; index < messages.size(); ++index)
        mono_array_setref(array, index, ScriptingStringNew(messages[index]));
    return array;
}

MonoString* Play_LoggedStackTraceOf(MonoString* text)
{
    // Empty when nothing is being captured, so a test should call CaptureLog before the code that
    // logs.
    return ScriptingStringNew(s_Log ? s_Log->StackTraceOf(ScriptingStringToStdString(text)) : std::string());
}

void Play_UnloadUnusedAssets()
{
    UnloadUnusedAssets();
}

// Takes a number instead of a wrapper, so a test can still ask after the native object has gone.
bool Play_IsLoaded(int instanceID)
{
    return FindObjectInMemory(instanceID) != nullptr;
}

int Play_ScriptOf(MonoObject* behaviour)
{
    const auto* native = ResolveWrapperTo<MonoBehaviour>(behaviour);
    const MonoScript* script = native != nullptr ? native->GetScript() : nullptr;
    // A missing behaviour and a behaviour without a script give the same answer, kNoInstanceID.
    // Other results can be handed to IsLoaded or UnloadFromMemory.
    return script != nullptr ? script->GetInstanceID() : kNoInstanceID;
}

void Play_UnloadFromMemory(int instanceID)
{
    UnloadFileObject(instanceID);
}

// Builds a text asset from raw bytes, which need not be readable text. The array must not be null,
// as its address and length are read without a check.
MonoObject* Play_MakeTextAsset(MonoArray* bytes)
{
    auto* asset = CreateObject<TextAsset>();
    asset->ResetDefaults();
    // Set after the defaults, so the reset cannot replace it. Giving the length keeps zero bytes
    // inside the data, where a plain C string would end at the first one.
    asset->SetScript(std::string(mono_array_addr(bytes, char, 0), mono_array_length(bytes)));
    // Runs once the content is in place, so whatever the asset prepares on loading sees the final
    // bytes.
    asset->OnLoaded(LoadMode::CreatedFromCode);
    return ObjectToScriptingWrapper(asset);
}

// Mono does not compare a native function's signature with the managed declaration it is bound to.
// A changed parameter or return type has to be changed on both sides together.
const InternalCallTable kPlayCalls("VeltoEngine.Testing.Play",
                                   {
                                       INTERNAL_CALL("AddScript", Play_AddScript),
                                       INTERNAL_CALL("AddScriptBeside", Play_AddScriptBeside),
                                       INTERNAL_CALL("AddParticleSpray", Play_AddParticleSpray),
                                       INTERNAL_CALL("AddWalkingHumanoid", Play_AddWalkingHumanoid),
                                       INTERNAL_CALL("SetActive", Play_SetActive),
                                       INTERNAL_CALL("DestroyGameObject", Play_DestroyGameObject),
                                       INTERNAL_CALL("SendJointBreak", Play_SendJointBreak),
                                       INTERNAL_CALL("SendEngineMessage", Play_SendEngineMessage),
                                       INTERNAL_CALL("get_frameSeconds", Play_get_frameSeconds),
                                       INTERNAL_CALL("get_frame", Play_get_frame),
                                       INTERNAL_CALL("get_coroutinesWithHandles", Play_get_coroutinesWithHandles),
                                       INTERNAL_CALL("get_finalizerReleases", Play_get_finalizerReleases),
                                       INTERNAL_CALL("get_time", Play_get_time),
                                       INTERNAL_CALL("get_inFixedStep", Play_get_inFixedStep),
                                       INTERNAL_CALL("get_quitRequested", Play_get_quitRequested),
                                       INTERNAL_CALL("TakeOpenedAddress", Play_TakeOpenedAddress),
                                       INTERNAL_CALL("CaptureLog", Play_CaptureLog),
                                       INTERNAL_CALL("RecordSound", Play_RecordSound),
                                       INTERNAL_CALL("LoggedMessages", Play_LoggedMessages),
                                       INTERNAL_CALL("LoggedStackTraceOf", Play_LoggedStackTraceOf),
                                       INTERNAL_CALL("UnloadUnusedAssets", Play_UnloadUnusedAssets),
                                       INTERNAL_CALL("IsLoaded", Play_IsLoaded),
                                       INTERNAL_CALL("ScriptOf", Play_ScriptOf),
                                       INTERNAL_CALL("UnloadFromMemory", Play_UnloadFromMemory),
                                       INTERNAL_CALL("MakeTextAsset", Play_MakeTextAsset),
                                   });
} // namespace

// Lies outside the unnamed namespace so that other code can end a capture that a test left
// running; s_Log itself is not visible there. Calling it with no capture running does nothing.
void EndPlayLogCapture()
{
    s_Log.reset();
}
