// The engine and runtime classes and methods that native code needs by name, looked up once after each assembly
// load. A slot is null when its class or method is missing: users test for null. Filled by the scripting manager on
// the main thread while no other thread runs scripts; between loads any thread attached to the runtime may read it
// (the loading thread does, as it sorts the classes of the script assets it reads).
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <array>

struct ScriptingMethod;

enum class CommonSlot
{
    MonoBehaviour = 0,
    Component = 1,
    ScriptableObject = 2,
    Vector2 = 3,
    Vector3 = 4,
    Vector4 = 5,
    Rect = 6,
    RectOffset = 7,
    Quaternion = 8,
    Matrix4x4 = 9,
    Bounds = 10,
    Resolution = 11,
    Particle = 12,
    Color = 13,
    Color32 = 14,
    RaycastHit = 15,
    RaycastHit2D = 16,
    AnimationState = 17,
    Collider = 18,
    Camera = 19,
    RenderTexture = 20,
    LayerMask = 21,
    SerializeField = 22,
    Enum = 23,
    IEnumerator = 24,
    SystemObject = 25,
    UInt16 = 26,
    UInt32 = 27,
    Int16 = 28,
    MulticastDelegate = 29,
    Byte = 30,
    Int32 = 31,
    String = 32,
    Single = 33,
    Double = 34,
    WaitForSeconds = 35,
    WaitForFixedUpdate = 36,
    WaitForEndOfFrame = 37,
    CharacterInfo = 38,
    FontTextureRebuildCallback = 39,
    AssetBundleCreateRequest = 40,
    WWW = 41,
    Mesh = 43,
    Coroutine = 44,
    Collision = 45,
    ContactPoint = 46,
    ControllerColliderHit = 47,
    Collision2D = 48,
    Event = 49,
    Object = 50,
    HideInInspector = 51,
    SerializePrivateVariables = 52,
    RPC = 53,
    HostData = 54,
    BitStream = 55,
    NetworkPlayer = 56,
    NetworkViewID = 57,
    NetworkMessageInfo = 58,
    GUIStyle = 59,
    AnimationCurve = 60,
    Keyframe = 61,
    BoneWeight = 62,
    InvokeMember = 63,
    InvokeStatic = 64,
    GetRequiredComponents = 65,
    CheckIsEditorScript = 66,
    ExtractStackTrace = 67,
    ExtractStringFromExceptionInternal = 68,
    PostprocessStacktrace = 69,
    IEnumeratorMoveNext = 70,
    CallLogCallback = 71,
    IEnumeratorCurrent = 72,
    IDisposableDispose = 73,
    BeginGUI = 74,
    EndGUI = 75,
    CallWindowDelegate = 76,
    CullAllTerrains = 77,
    CullAllTerrainsShadowCaster = 78,
    DetailPrototype = 79,
    TreePrototype = 80,
    TreeInstance = 81,
    SplatPrototype = 82,
    AnimationEvent = 83,
    AssetBundleRequest = 84,
    AsyncOperation = 85,
    CacheIndex = 86,
    CachedFile = 87,
    EventSecondCopy = 88,
    ImageEffectOpaque = 89,
    ImageEffectTransformsToLDR = 93,
    MakeMasterEventCurrent = 94,
    DoSendMouseEvents = 95,
    SetProjectFolder = 96,
    Gradient = 97,
    GradientColorKey = 98,
    GradientAlphaKey = 99,
    ProceduralPropertyDescription = 105,
    AnimatorStateInfo = 106,
    AnimatorTransitionInfo = 107,
    AnimationInfo = 108,
    SingleArray = 109,
    SkeletonBone = 110,
    HumanBone = 111,
    GameCenterPlatform = 112,
    GcScoreData = 113,
    GcAchievementData = 114,
    GcAchievementDescriptionData = 115,
    GcUserProfileData = 116,
    WebCamDevice = 117,
};

class CommonScriptingClasses
{
public:
    static constexpr int kSlotCount = 118;

    // Null when the slot holds a method, or nothing.
    MonoClass* GetClass(CommonSlot slot) const;
    // Null when the slot holds a class, or nothing.
    ScriptingMethod* GetMethod(CommonSlot slot) const;

    void SetClass(CommonSlot slot, MonoClass* klass);
    void SetMethod(CommonSlot slot, ScriptingMethod* method);
    void Clear();

private:
    struct Entry
    {
        MonoClass* klass = nullptr;
        ScriptingMethod* method = nullptr;
    };

    std::array<Entry, kSlotCount> m_Slots{};
};
