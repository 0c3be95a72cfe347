/*
 * Turns a curve key (path, class, attribute, script) into a BoundCurve that says which object to
 * write to and how. FindTarget walks from the root transform to a game object, picks a component
 * there, and hands the attribute to the material, blend-shape, transform or generic resolver by
 * class. Material curves bind to the renderer, so a caller then uses GetAnimatedMaterial with the
 * material index and SetMaterialValue to write. Script fields resolve through a finder that must
 * be installed first, other fields through type trees cached by class ID in the single shared
 * binder.
 */
#include "Animation/AnimationBinder.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Objects/Transform.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoScript.h"

#include <charconv>

namespace
{
AnimationBinder::ScriptFieldFinder s_FindScriptField = nullptr;

constexpr std::string_view kRotation = "m_LocalRotation";
constexpr std::string_view kPosition = "m_LocalPosition";
constexpr std::string_view kScale = "m_LocalScale";

// Shifts in four bits per character and folds the overflow back, so the result stays below 2^28.
// For "ab", h goes from 0x61 to 0x610 + 0x62 = 0x672. An empty text gives 0.
std::uint32_t ElfHash(std::string_view text)
{
    std::uint32_t h = 0;
    for (const char c : text)
    {
        // The cast to unsigned char keeps bytes above 127 from being sign-extended where char is
        // signed, which would change the hash between platforms.
        h = (h << 4) + static_cast<unsigned char>(c);
        // The top four bits are mixed into bits 4 to 7 and then cleared, so the next shift by four
        // loses nothing.
        const std::uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// True when the behaviour runs this script or one whose class derives from it. A null script on
// either side matches nothing.
bool IsScriptOf(const MonoBehaviour& behaviour, const MonoScript* script)
{
    const MonoScript* own = behaviour.GetScript();
    if (own == nullptr || script == nullptr)
        return false;
    // Tested before the hooks, so an exact match needs neither scripting hooks nor a loaded class.
    if (own == script)
        return true;
    ScriptingHooks* hooks = GetScriptingHooks();
    MonoClass* derived = own->GetClass();
    MonoClass* base = script->GetClass();
    return hooks != nullptr && derived != nullptr && base != nullptr &&
           hooks->IsSubclassOf(*ToScripting(derived), *ToScripting(base));
}

// The first match in component order wins, so with two fitting components on one game object the
// later one is never bound.
Object* FindTargetComponent(GameObject& gameObject, std::int32_t classID, const MonoScript* script)
{
    for (std::size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        // A material is not a component, so its curves land on the first renderer instead; the
        // material index picks the slot later.
        if (classID == static_cast<std::int32_t>(ClassID::Material))
        {
            if (component->IsDerivedFrom(ClassID::Renderer))
                return component;
        }
        else if (classID == static_cast<std::int32_t>(ClassID::MonoBehaviour))
        {
            if (component->GetClassID() == ClassID::MonoBehaviour &&
                IsScriptOf(static_cast<MonoBehaviour&>(*component), script))
                return component;
        }
        else if (component->IsDerivedFrom(static_cast<ClassID>(classID)))
        {
            return component;
        }
    }
    return nullptr;
}
} // namespace

// The script and the float-curve flag take no part, and XOR ignores order, so swapping path and
// attribute gives the same value. Equal hashes therefore do not prove equal keys.
std::uint32_t AnimationBinder::HashCurve(std::string_view path, std::int32_t classID, std::string_view attribute)
{
    const std::uint32_t hash = ElfHash(path) ^ static_cast<std::uint32_t>(classID) ^ ElfHash(attribute);
    return hash < 2 ? 2 : hash;
}

// Until a finder is set, script curves fail to bind.
void AnimationBinder::SetScriptFieldFinder(ScriptFieldFinder finder)
{
    s_FindScriptField = finder;
}

Material* AnimationBinder::GetAnimatedMaterial(Object& object, int index)
{
    auto* renderer = ObjectCast<Renderer>(&object);
    if (renderer == nullptr || index < 0 || index >= renderer->GetMaterialCount())
        return nullptr;
    auto* shared = ObjectCast<Material>(FindObjectInMemory(renderer->GetMaterialID(index)));
    if (shared == nullptr)
        return nullptr;
    // The renderer's instance ID is passed as the owner of the copy. Writing the copy back into
    // the slot makes later lookups through GetMaterialID find it rather than the shared material.
    Material* own = Material::GetInstantiatedMaterial(shared, renderer->GetInstanceID(), true);
    if (own != nullptr && own != shared)
        renderer->SetMaterialAt(own->GetInstanceID(), index);
    return own;
}

// The bound component selects one channel, 0 to 3, as CalculateMaterialTarget numbered it; a plain
// float property has none.
void AnimationBinder::SetMaterialValue(Material& material, const BoundCurve& bound, float value)
{
    if (bound.type == BoundType::MaterialFloat)
        material.SetFloat(bound.propertyID, value);
    else if (bound.type == BoundType::MaterialColor)
        material.SetColorIndexed(bound.propertyID, bound.component, value);
    else if (bound.type == BoundType::MaterialScaleAndOffset)
        material.SetTextureScaleAndOffsetIndexed(bound.propertyID, bound.component, value);
}

void AnimationBinder::Clear()
{
    m_TypeTrees.clear();
}

// Every failure leaves `bound` at its defaults. `materialIndex` is written only for material
// curves, so for other classes it keeps the caller's value.
bool AnimationBinder::FindTarget(const CurveKey& key, Transform& root, BoundCurve& bound, int& materialIndex)
{
    bound = {};
    Transform* transform = key.path.empty() ? &root : root.FindChild(key.path);
    GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    if (gameObject == nullptr)
        return false;
    Object* target = FindTargetComponent(*gameObject, key.classID, key.script);
    if (target == nullptr)
        return false;
    const bool isTransformValue = key.attribute == kRotation || key.attribute == kPosition || key.attribute == kScale;
    // A float curve that names a transform's vector is damaged: it would be read as a vector curve.
    if (key.isFloatCurve && key.classID == static_cast<std::int32_t>(ClassID::Transform) && isTransformValue)
        return false;
    if (!CalculateTarget(key.classID, *target, key.attribute, bound, materialIndex))
    {
        // A resolver may have filled part of `bound` before refusing: "_Color.q" sets the property
        // ID and then fails on the unknown channel.
        bound = {};
        return false;
    }
    bound.targetID = target->GetInstanceID();
    return true;
}

bool AnimationBinder::CalculateTarget(std::int32_t classID, Object& target, std::string_view attribute,
                                      BoundCurve& bound, int& materialIndex)
{
    if (classID == static_cast<std::int32_t>(ClassID::Material))
        return CalculateMaterialTarget(attribute, bound, materialIndex);
    // A refused blend-shape attribute is not final: it falls through to the generic lookup, which
    // can still bind an ordinary field of the renderer.
    if (classID == static_cast<std::int32_t>(ClassID::SkinnedMeshRenderer) &&
        CalculateBlendShapeTarget(target, attribute, bound))
        return true;
    if (classID == static_cast<std::int32_t>(ClassID::Transform))
    {
        if (attribute == kRotation)
            bound.type = BoundType::Rotation;
        else if (attribute == kPosition)
            bound.type = BoundType::Position;
        else if (attribute == kScale)
            bound.type = BoundType::Scale;
        // Only the three vector attributes set a type here; other transform attributes go on to
        // the generic lookup.
        if (bound.type != BoundType::None)
            return true;
    }
    return CalculateGenericTarget(classID, target, attribute, bound);
}

bool AnimationBinder::CalculateBlendShapeTarget(Object& target, std::string_view attribute, BoundCurve& bound)
{
    constexpr std::string_view kPrefix = "blendShapeWeights[";
    // Blend-shape indices share their word with the type.
    constexpr std::int64_t kSupportedBlendShapes = 0x10000000;
    auto* renderer = ObjectCast<SkinnedMeshRenderer>(&target);
    if (renderer == nullptr || !attribute.starts_with(kPrefix))
        return false;
    const std::size_t close = attribute.find(']', kPrefix.size());
    if (close == std::string_view::npos)
        return false;
    std::int64_t index = 0;
    const auto [end, error] = std::from_chars(attribute.data() + kPrefix.size(), attribute.data() + close, index);
    // The number must fill the brackets exactly. For "blendShapeWeights[12]" parsing runs from
    // offset 18 to 20 and gives 12; empty brackets, "1a" or a value too large for 64 bits fail
    // without a log.
    if (error != std::errc() || end != attribute.data() + close)
        return false;
    const auto count = static_cast<std::int64_t>(renderer->GetBlendShapeWeights().size());
    if (index < 0 || index >= kSupportedBlendShapes)
    {
        LogError(Format("BlendShape curve index (%d) on AnimationClip is higher than total supported BlendShape count "
                        "(%d) on renderer '%s'",
                        static_cast<int>(index), static_cast<int>(kSupportedBlendShapes), renderer->GetName()),
                 renderer->GetInstanceID());
        return false;
    }
    if (index >= count)
    {
        LogError(Format("BlendShape curve index (%d) on AnimationClip is higher than total BlendShape count (%d) on "
                        "renderer '%s'",
                        static_cast<int>(index), static_cast<int>(count), renderer->GetName()),
                 renderer->GetInstanceID());
        return false;
    }
    bound.type = BoundType::BlendShape;
    bound.component = static_cast<int>(index);
    return true;
}

// Accepts an optional "[N]." slot prefix, a property name and an optional channel. "[2]._Color.g"
// gives slot 2, property "_Color" and component 1; without a prefix the slot is 0. The slot is not
// checked against the renderer here, but in GetAnimatedMaterial.
bool AnimationBinder::CalculateMaterialTarget(std::string_view attribute, BoundCurve& bound, int& materialIndex)
{
    materialIndex = 0;
    if (attribute.starts_with("["))
    {
        const std::size_t close = attribute.find("].");
        if (close == std::string_view::npos)
            return false;
        int index = 0;
        const auto [end, error] = std::from_chars(attribute.data() + 1, attribute.data() + close, index);
        // A negative index names no material.
        if (error != std::errc() || end != attribute.data() + close || index < 0)
            return false;
        materialIndex = index;
        attribute.remove_prefix(close + 2);
    }
    const std::size_t dot = attribute.find('.');
    // With no dot, substr takes the whole remaining text, and the curve drives a plain float
    // property.
    bound.propertyID = Fenwright::FastPropertyName::Init(attribute.substr(0, dot));
    if (dot == std::string_view::npos)
    {
        bound.type = BoundType::MaterialFloat;
        return true;
    }
    const std::string_view rest = attribute.substr(dot + 1);
    if (rest.empty())
        return false;
    // Scale and offset share one four-part value: "_MainTex.scale.x" is component 0 and scale.y 1,
    // offset.x is 2 and offset.y 3.
    const bool endsInX = attribute.back() == 'x';
    switch (rest.front())
    {
    case 'x':
        bound = {.type = BoundType::MaterialColor, .propertyID = bound.propertyID, .component = 0};
        return true;
    case 'r':
        if (rest.size() != 1)
            return false;
        bound = {.type = BoundType::MaterialColor, .propertyID = bound.propertyID, .component = 0};
        return true;
    case 'y':
    case 'g':
        bound = {.type = BoundType::MaterialColor, .propertyID = bound.propertyID, .component = 1};
        return true;
    case 'z':
    case 'b':
        bound = {.type = BoundType::MaterialColor, .propertyID = bound.propertyID, .component = 2};
        return true;
    case 'w':
    case 'a':
        bound = {.type = BoundType::MaterialColor, .propertyID = bound.propertyID, .component = 3};
        return true;
    case 's':
        bound = {
            .type = BoundType::MaterialScaleAndOffset, .propertyID = bound.propertyID, .component = endsInX ? 0 : 1};
        return true;
    case 'o':
        bound = {
            .type = BoundType::MaterialScaleAndOffset, .propertyID = bound.propertyID, .component = endsInX ? 2 : 3};
        return true;
    default:
        return false;
    }
}

bool AnimationBinder::CalculateGenericTarget(std::int32_t classID, Object& target, std::string_view attribute,
                                             BoundCurve& bound)
{
    // The cast below relies on FindTargetComponent, which returns only components of exactly this
    // class ID for such keys.
    if (classID == static_cast<std::int32_t>(ClassID::MonoBehaviour))
    {
        // Kept as an offset into the managed instance, which the collector may move.
        if (static_cast<MonoBehaviour&>(target).GetInstance() == nullptr || s_FindScriptField == nullptr ||
            !s_FindScriptField(target, attribute, bound.type, bound.offset))
        {
            // The finder writes straight into `bound`, so the type is put back to None in case it
            // was set before the failure.
            bound.type = BoundType::None;
            return false;
        }
        bound.isScriptField = true;
        return true;
    }
    // The tree is built from the first target of a class and its offsets then serve every later
    // target with that class ID. Scripts return above and never enter this cache, as their fields
    // differ from script to script.
    std::unique_ptr<TypeTree>& cached = m_TypeTrees[classID];
    if (cached == nullptr)
    {
        cached = std::make_unique<TypeTree>();
        BuildTypeTree(target, *cached, kNoTransferFlags);
    }
    const TypeTree* node = FindTypeTreeNodeByPath(*cached, attribute);
    if (node == nullptr || node->m_ByteOffset == TypeTree::kUnknownOffset)
        return false;
    // Only float and bool fields can be driven. A UInt8 counts as a bool only when its toggle flag
    // is set; other types are refused.
    if (node->GetType() == "float")
        bound.type = BoundType::Float;
    else if (node->GetType() == "bool" || (node->GetType() == "UInt8" && (node->m_MetaFlags & kMetaToggle) != 0))
        bound.type = BoundType::Bool;
    else
        return false;
    bound.offset = node->m_ByteOffset;
    return true;
}

AnimationBinder& GetAnimationBinder()
{
    // Created on the first call, so all callers share one type tree cache.
    static AnimationBinder binder;
    return binder;
}
