/*
 * Wraps the requested time once, then samples the clip's rotation, position, scale and float
 * curves at it and writes the values to the objects the curves name. AnimationBinder turns a
 * curve's path and attribute into an instance ID, which is resolved to an object again just before
 * the write. Curves whose target is not found are skipped. Float curves come last, so they win
 * where they drive the same value.
 */
#include "Animation/SampleAnimation.h"

#include "Animation/Animation.h"
#include "Animation/AnimationBinder.h"
#include "Animation/AnimationClip.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"
#include "Scripting/MonoBehaviour.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float kShortestRotation = 0.00001f;
constexpr float kBoolThreshold = 0.001f;

// Null when the binder finds no target or the ID found does not resolve to a Transform in memory.
Transform* FindBoundTransform(const std::string& path, Transform& root, AnimationBinder& binder, const char* attribute)
{
    BoundCurve bound;
    int materialIndex = 0;
    const CurveKey key{path, static_cast<std::int32_t>(ClassID::Transform), attribute};
    if (!binder.FindTarget(key, root, bound, materialIndex))
        return nullptr;
    return ObjectCast<Transform>(FindObjectInMemory(bound.targetID));
}

void WriteFloat(const BoundCurve& bound, int materialIndex, float value)
{
    Object* target = FindObjectInMemory(bound.targetID);
    // A value that is not finite is dropped, leaving the target's old value.
    if (target == nullptr || !std::isfinite(value))
        return;
    if (bound.type == BoundType::Float || bound.type == BoundType::Bool)
    {
        auto* base = bound.isScriptField
                         ? reinterpret_cast<std::uint8_t*>(static_cast<MonoBehaviour*>(target)->GetInstance())
                         : reinterpret_cast<std::uint8_t*>(target);
        // A script without a managed instance has no fields to write to.
        if (base == nullptr)
            return;
        // A bool is set on either side of zero: -0.5 gives 1, while 0.0005 lies inside the
        // threshold and gives 0.
        if (bound.type == BoundType::Float)
            std::memcpy(base + bound.offset, &value, sizeof(value));
        else
            base[bound.offset] = value > kBoolThreshold || value < -kBoolThreshold ? 1 : 0;
        // The bytes were written directly, past any setter, so the object is told through its load
        // callback.
        target->OnLoaded(LoadMode::Default);
        return;
    }
    if (bound.type == BoundType::BlendShape)
    {
        static_cast<SkinnedMeshRenderer*>(target)->SetBlendShapeWeight(bound.component, value);
        return;
    }
    Material* material = AnimationBinder::GetAnimatedMaterial(*target, materialIndex);
    if (material == nullptr)
        return;
    AnimationBinder::SetMaterialValue(*material, bound, value);
}
} // namespace

void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    Transform* root = gameObject.QueryComponent<Transform>();
    if (root == nullptr)
        return;
    // The same wrapping as a state's: the script numbers 1 and 8 both clamp.
    AnimationState wrapper;
    // A temporary state lends its wrapping rules and lives only for this call.
    wrapper.Init("", &clip, 0.0, wrapMode, false);
    const auto t = static_cast<float>(wrapper.WrapStateTime(time));
    AnimationBinder& binder = GetAnimationBinder();
    for (const QuaternionCurve& record : clip.GetRotationCurves())
    {
        if (record.curve.GetKeyCount() < 2)
            continue;
        if (Transform* transform = FindBoundTransform(record.path, *root, binder, "m_LocalRotation"))
        {
            const Quaternionf q = record.curve.EvaluateClamp(t);
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            // Interpolated components need not have unit length: (0, 0, 0, 2) has length 2 and
            // becomes (0, 0, 0, 1). A length near zero or not finite gives no usable direction, so
            // identity is written instead.
            transform->SetLocalRotation(std::isfinite(length) && length >= kShortestRotation
                                            ? Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length)
                                            : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    for (const Vector3Curve& record : clip.GetPositionCurves())
        if (record.curve.GetKeyCount() >= 2)
            if (Transform* transform = FindBoundTransform(record.path, *root, binder, "m_LocalPosition"))
                transform->SetLocalPosition(record.curve.EvaluateClamp(t));
    for (const Vector3Curve& record : clip.GetScaleCurves())
        if (record.curve.GetKeyCount() >= 2)
            if (Transform* transform = FindBoundTransform(record.path, *root, binder, "m_LocalScale"))
                transform->SetLocalScale(record.curve.EvaluateClamp(t));
    for (const FloatCurve& record : clip.GetFloatCurves())
    {
        if (record.curve.GetKeyCount() < 2)
            continue;
        BoundCurve bound;
        int materialIndex = 0;
        const CurveKey key{record.path, record.classID, record.attribute, record.script.Get(), true};
        // The curve is evaluated only once its target is found.
        if (binder.FindTarget(key, *root, bound, materialIndex))
            WriteFloat(bound, materialIndex, record.curve.EvaluateClamp(t));
    }
}
