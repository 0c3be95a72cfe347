// The fill of the common classes and methods, as a table of what each slot holds and how it is looked up.
#include "Core/Log/Log.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingStrings.h"

namespace
{
enum class Lookup
{
    // In the engine's namespace of the engine image; a miss is reported.
    EngineClass,
    // The same through the type registry, quietly.
    QuietClass,
    // A class of the core library, quietly.
    RuntimeClass,
    // A method, reported when missing.
    Method,
    // A method, quietly.
    QuietMethod,
    // An engine class, reported as one the engine cannot do without.
    EssentialClass,
    // A class of the game services' namespace in any assembly, quietly.
    GameServicesClass,
};

struct CommonEntry
{
    CommonSlot slot;
    Lookup lookup;
    std::string_view className;
    std::string_view methodName = {};
    std::string_view nameSpace = "VeltoEngine";
};

constexpr std::string_view kSystem = "System";
constexpr std::string_view kCollections = "System.Collections";
constexpr std::string_view kGameServices = "VeltoEngine.SocialPlatforms.GameCenter";

using enum CommonSlot;
using enum Lookup;

constexpr CommonEntry kEntries[] = {
    {MonoBehaviour, EngineClass, "MonoBehaviour"},
    {Component, EngineClass, "Component"},
    {ScriptableObject, EngineClass, "ScriptableObject"},
    {Vector2, EngineClass, "Vector2"},
    {Vector3, EngineClass, "Vector3"},
    {Vector4, EngineClass, "Vector4"},
    {Rect, EngineClass, "Rect"},
    {RectOffset, EngineClass, "RectOffset"},
    {Quaternion, EngineClass, "Quaternion"},
    {Matrix4x4, EngineClass, "Matrix4x4"},
    {Bounds, EngineClass, "Bounds"},
    {Resolution, EngineClass, "Resolution"},
    {Particle, EngineClass, "Particle"},
    {Color, EngineClass, "Color"},
    {Color32, EngineClass, "Color32"},
    {RaycastHit, QuietClass, "RaycastHit"},
    {RaycastHit2D, QuietClass, "RaycastHit2D"},
    {AnimationState, QuietClass, "AnimationState"},
    {Collider, QuietClass, "Collider"},
    {Camera, EngineClass, "Camera"},
    {RenderTexture, EngineClass, "RenderTexture"},
    {LayerMask, EngineClass, "LayerMask"},
    {SerializeField, EngineClass, "SerializeField"},
    {Enum, RuntimeClass, "Enum", {}, kSystem},
    {IEnumerator, RuntimeClass, "IEnumerator", {}, kCollections},
    {SystemObject, RuntimeClass, "Object", {}, kSystem},
    {UInt16, RuntimeClass, "UInt16", {}, kSystem},
    {UInt32, RuntimeClass, "UInt32", {}, kSystem},
    {Int16, RuntimeClass, "Int16", {}, kSystem},
    {MulticastDelegate, RuntimeClass, "MulticastDelegate", {}, kSystem},
    {Byte, RuntimeClass, "Byte", {}, kSystem},
    {Int32, RuntimeClass, "Int32", {}, kSystem},
    {String, RuntimeClass, "String", {}, kSystem},
    {Single, RuntimeClass, "Single", {}, kSystem},
    {Double, RuntimeClass, "Double", {}, kSystem},
    {WaitForSeconds, EngineClass, "WaitForSeconds"},
    {WaitForFixedUpdate, EngineClass, "WaitForFixedUpdate"},
    {WaitForEndOfFrame, EngineClass, "WaitForEndOfFrame"},
    {CharacterInfo, EngineClass, "CharacterInfo"},
    {FontTextureRebuildCallback, Method, "Font", "InvokeFontTextureRebuildCallback_Internal"},
    {AssetBundleCreateRequest, EngineClass, "AssetBundleCreateRequest"},
    {WWW, QuietClass, "WWW"},
    {Mesh, QuietClass, "Mesh"},
    {Coroutine, EngineClass, "Coroutine"},
    {Collision, QuietClass, "Collision"},
    {ContactPoint, QuietClass, "ContactPoint"},
    {ControllerColliderHit, QuietClass, "ControllerColliderHit"},
    {Collision2D, QuietClass, "Collision2D"},
    {Event, EngineClass, "Event"},
    {Object, EngineClass, "Object"},
    {HideInInspector, EssentialClass, "HideInInspector"},
    {SerializePrivateVariables, EssentialClass, "SerializePrivateVariables"},
    {RPC, QuietClass, "RPC"},
    {HostData, QuietClass, "HostData"},
    {BitStream, QuietClass, "BitStream"},
    {NetworkPlayer, QuietClass, "NetworkPlayer"},
    {NetworkViewID, QuietClass, "NetworkViewID"},
    {NetworkMessageInfo, QuietClass, "NetworkMessageInfo"},
    {GUIStyle, EngineClass, "GUIStyle"},
    {AnimationCurve, EngineClass, "AnimationCurve"},
    {Keyframe, EngineClass, "Keyframe"},
    {BoneWeight, EngineClass, "BoneWeight"},
    {InvokeMember, Method, "SetupCoroutine", "InvokeMember"},
    {InvokeStatic, Method, "SetupCoroutine", "InvokeStatic"},
    {GetRequiredComponents, Method, "AttributeHelperEngine", "GetRequiredComponents"},
    {CheckIsEditorScript, Method, "AttributeHelperEngine", "CheckIsEditorScript"},
    {ExtractStackTrace, Method, "StackTraceUtility", "ExtractStackTrace"},
    {ExtractStringFromExceptionInternal, Method, "StackTraceUtility", "ExtractStringFromExceptionInternal"},
    {PostprocessStacktrace, Method, "StackTraceUtility", "PostprocessStacktrace"},
    {IEnumeratorMoveNext, Method, "IEnumerator", "MoveNext", kCollections},
    {CallLogCallback, Method, "Application", "CallLogCallback"},
    {IEnumeratorCurrent, QuietMethod, "IEnumerator", "get_Current", kCollections},
    {IDisposableDispose, QuietMethod, "IDisposable", "Dispose", kSystem},
    {BeginGUI, Method, "GUIUtility", "BeginGUI"},
    {EndGUI, Method, "GUIUtility", "EndGUI"},
    {CallWindowDelegate, Method, "GUI", "CallWindowDelegate"},
    {CullAllTerrains, QuietMethod, "Terrain", "CullAllTerrains"},
    {CullAllTerrainsShadowCaster, QuietMethod, "Terrain", "CullAllTerrainsShadowCaster"},
    {DetailPrototype, QuietClass, "DetailPrototype"},
    {TreePrototype, QuietClass, "TreePrototype"},
    {TreeInstance, QuietClass, "TreeInstance"},
    {SplatPrototype, QuietClass, "SplatPrototype"},
    {AnimationEvent, EngineClass, "AnimationEvent"},
    {AssetBundleRequest, EngineClass, "AssetBundleRequest"},
    {AsyncOperation, EngineClass, "AsyncOperation"},
    {CacheIndex, EngineClass, "CacheIndex"},
    {CachedFile, QuietClass, "CachedFile"},
    {EventSecondCopy, EngineClass, "Event"},
    {ImageEffectOpaque, QuietClass, "ImageEffectOpaque"},
    {ImageEffectTransformsToLDR, QuietClass, "ImageEffectTransformsToLDR"},
    {MakeMasterEventCurrent, Method, "Event", "Internal_MakeMasterEventCurrent"},
    {DoSendMouseEvents, Method, "SendMouseEvents", "DoSendMouseEvents"},
    {SetProjectFolder, Method, "StackTraceUtility", "SetProjectFolder"},
    {Gradient, EngineClass, "Gradient"},
    {GradientColorKey, EngineClass, "GradientColorKey"},
    {GradientAlphaKey, EngineClass, "GradientAlphaKey"},
    {ProceduralPropertyDescription, QuietClass, "ProceduralPropertyDescription"},
    {AnimatorStateInfo, EngineClass, "AnimatorStateInfo"},
    {AnimatorTransitionInfo, EngineClass, "AnimatorTransitionInfo"},
    {AnimationInfo, EngineClass, "AnimationInfo"},
    {SkeletonBone, EngineClass, "SkeletonBone"},
    {HumanBone, EngineClass, "HumanBone"},
    {GameCenterPlatform, GameServicesClass, "GameCenterPlatform", {}, kGameServices},
    {GcScoreData, GameServicesClass, "GcScoreData", {}, kGameServices},
    {GcAchievementData, GameServicesClass, "GcAchievementData", {}, kGameServices},
    {GcAchievementDescriptionData, GameServicesClass, "GcAchievementDescriptionData", {}, kGameServices},
    {GcUserProfileData, GameServicesClass, "GcUserProfileData", {}, kGameServices},
    {WebCamDevice, QuietClass, "WebCamDevice"},
};

std::string QualifiedName(const CommonEntry& entry)
{
    return std::string(entry.nameSpace) + "." + std::string(entry.className);
}
} // namespace

void MonoManager::InitializeCommonClasses()
{
    for (const CommonEntry& entry : kEntries)
    {
        switch (entry.lookup)
        {
        case EngineClass:
            m_CommonClasses.SetClass(entry.slot, GetEngineClass(entry.className, true));
            if (m_CommonClasses.GetClass(entry.slot) == nullptr)
                LogError("Unable to find type " + QualifiedName(entry));
            break;
        case QuietClass:
        case RuntimeClass:
        case GameServicesClass:
            m_CommonClasses.SetClass(entry.slot, m_TypeRegistry.GetType(entry.nameSpace, entry.className));
            break;
        case EssentialClass:
            m_CommonClasses.SetClass(entry.slot, GetEngineClass(entry.className));
            break;
        case Method:
        case QuietMethod:
            m_CommonClasses.SetMethod(entry.slot,
                                      GetScriptingMethodByName(entry.nameSpace, entry.className, entry.methodName));
            if (entry.lookup == Method && m_CommonClasses.GetMethod(entry.slot) == nullptr)
                LogError("Unable to find method " + std::string(entry.methodName) + " in " +
                         std::string(entry.className));
            break;
        }
    }
    m_CommonClasses.SetClass(CommonSlot::SingleArray, mono_array_class_get(mono_get_single_class(), 1));

    if (ScriptingMethod* setProjectFolder = m_CommonClasses.GetMethod(CommonSlot::SetProjectFolder))
    {
        if (!CheckThreadIsAttached())
            return;
        // The scripts' files are named relative to the project, so the folder is empty.
        void* arguments[] = {ScriptingStringNew("")};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(setProjectFolder->method, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogException(exception, 0);
    }
}
