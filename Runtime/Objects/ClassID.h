// The number of every engine class. Serialized files store these numbers, so they never change. A
// number read from a file may be any 32-bit value; the class registry treats those it does not know
// as unregistered.
#pragma once

#include <cstdint>

enum class ClassID : std::int32_t
{
    Undefined = -1,

    Object = 0,
    GameObject = 1,
    Component = 2,
    LevelGameManager = 3,
    Transform = 4,
    TimeManager = 5,
    GlobalGameManager = 6,
    Behaviour = 8,
    GameManager = 9,
    AudioManager = 11,
    InputManager = 13,
    EditorExtension = 18,
    Camera = 20,
    Material = 21,
    MeshRenderer = 23,
    Renderer = 25,
    Texture = 27,
    Texture2D = 28,
    SceneSettings = 29,
    GraphicsSettings = 30,
    MeshFilter = 33,
    Mesh = 43,
    Skybox = 45,
    QualitySettings = 47,
    Shader = 48,
    TextAsset = 49,
    Rigidbody = 54,
    PhysicsManager = 55,
    Collider = 56,
    BoxCollider = 65,
    AnimationManager = 71,
    AnimationClip = 74,
    TagManager = 78,
    AudioListener = 81,
    AudioSource = 82,
    AudioClip = 83,
    RenderTexture = 84,
    Cubemap = 89,
    Avatar = 90,
    AnimatorController = 91,
    GUILayer = 92,
    ScriptMapper = 94,
    Animator = 95,
    DelayedCallManager = 98,
    RenderSettings = 104,
    Light = 108,
    Animation = 111,
    MonoBehaviour = 114,
    MonoScript = 115,
    MonoManager = 116,
    Texture3D = 117,
    Flare = 121,
    LensFlare = 123,
    FlareLayer = 124,
    NavMeshLayers = 126,
    HaloManager = 127,
    Font = 128,
    PlayerSettings = 129,
    NamedObject = 130,
    GUIText = 132,
    GUIElement = 133,
    PhysicMaterial = 134,
    SkinnedMeshRenderer = 137,
    BuildSettings = 141,
    AssetBundle = 142,
    ResourceManager = 147,
    PreloadData = 150,
    MasterServerInterface = 155,
    LightmapSettings = 157,
    AudioBehaviour = 180,
    NavMeshSettings = 196,
    ParticleSystem = 198,
    ParticleSystemRenderer = 199,
    LODGroup = 205,
    Motion = 207,

    // Classes that the engine asks for by number but never registers.
    ParticleAnimator = 12,
    LegacyParticleRenderer = 26,
    LegacyMeshEmitter = 87,
    ParticleEmitter = 88,
    CapsuleCollider = 136,
    SubstanceArchive = 184,
    ProceduralMaterial = 185,
    ProceduralTexture = 186,
    NavMeshAgent = 195,
};

// Class IDs run from 0 to one below this.
inline constexpr int kClassIDCount = 221;

// Whether the ID may index a table of kClassIDCount entries.
constexpr bool IsClassIDInRange(ClassID classID)
{
    return static_cast<std::uint32_t>(classID) < kClassIDCount;
}
