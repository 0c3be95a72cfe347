// The blending half of the animation component: binding every curve of its clips to the value it drives, and
// writing the weighted values of the active states into the scene, layer by layer.
#include "Animation/Animation.h"

#include "Animation/AnimationBinder.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"
#include "Scripting/MonoBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace
{
// A curve whose summed weights do not exceed this gets zero weights in BlendStates.
// kFinalPoseWeight lies just above it, so a state left alone with 0.0001001 is still divided by
// its own weight and counts in full.
constexpr float kActiveWeight = 0.0001f;
// The weight that writes the last pose of a state that has just stopped.
constexpr float kFinalPoseWeight = 0.0001001f;

// Puts higher layers first and keeps equal layers next to each other, which BlendStates relies on
// when it hands out weight layer by layer. Within a layer, names in descending order fix the
// sequence.
bool ComesBefore(const std::unique_ptr<AnimationState>& a, const std::unique_ptr<AnimationState>& b)
{
    if (a->GetLayer() != b->GetLayer())
        return a->GetLayer() > b->GetLayer();
    return a->GetName() > b->GetName();
}
} // namespace

void Animation::SortStates()
{
    std::ranges::sort(m_States, ComesBefore);
    // The active list follows the old order, so its count is zeroed. BuildActiveStateList then
    // finds a different count as soon as one state is active and works out the masks again.
    m_ActiveCount = 0;
    m_DirtyFlags &= ~kSortDirty;
}

void Animation::DropBindings()
{
    m_BoundCurves.clear();
    m_BoundMaterials.clear();
    m_BoundTransforms.clear();
    m_DirtyFlags |= kRebindDirty;
}

// One vanished target discards all the bindings, since they are only rebuilt as a whole. Entries
// of type None never had a target and are passed over.
void Animation::ValidateBoundTargets()
{
    for (const BoundCurve& bound : m_BoundCurves)
    {
        if (bound.type != BoundType::None && FindObjectInMemory(bound.targetID) == nullptr)
        {
            DropBindings();
            // DropBindings has just emptied the vector this loop walks, so the loop must not go
            // on.
            return;
        }
    }
}

// Gives each distinct animated value one index k, shared by m_BoundCurves and the curve table of
// every state. Clips that animate the same property of the same path meet at the same k, and that
// is what lets BlendStates mix them.
void Animation::RebuildBindings()
{
    struct KeyOrder
    {
        bool operator()(const CurveKey& a, const CurveKey& b) const
        {
            return std::tie(a.path, a.classID, a.attribute, a.script, a.isFloatCurve) <
                   std::tie(b.path, b.classID, b.attribute, b.script, b.isFloatCurve);
        }
    };
    std::map<CurveKey, std::size_t, KeyOrder> keys;
    // Holds the keys in the order they were first seen, so ordered[k] is the key with index k. The
    // pointers stay valid while the map grows, because std::map does not move its nodes.
    std::vector<const CurveKey*> ordered;
    // The curves of each state, by key index.
    std::vector<std::vector<std::pair<std::size_t, const void*>>> curvesOfStates(m_States.size());
    auto addKey = [&](std::size_t stateIndex, CurveKey key, const void* curve, int keyCount) {
        // The size before insertion becomes the index: the first key gets 0, the next new one 1.
        // For a key already present, the index it was given earlier is returned.
        auto [at, added] = keys.try_emplace(std::move(key), keys.size());
        if (added)
            ordered.push_back(&at->first);
        // A curve with fewer than two keys still takes an index and is bound, but it is not handed
        // to its state, so it adds nothing to the blend.
        if (keyCount >= 2)
            curvesOfStates[stateIndex].emplace_back(at->second, curve);
    };
    Transform* root = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<Transform>() : nullptr;
    // Without a root transform no keys are gathered, so the binding loop below does not run and
    // never dereferences the null root.
    if (root != nullptr)
    {
        for (std::size_t s = 0; s < m_States.size(); ++s)
        {
            const AnimationClip* clip = m_States[s]->GetClip();
            if (clip == nullptr)
                continue;
            const auto transformClass = static_cast<std::int32_t>(ClassID::Transform);
            for (const QuaternionCurve& curve : clip->GetRotationCurves())
                addKey(s, {curve.path, transformClass, "m_LocalRotation"}, &curve.curve, curve.curve.GetKeyCount());
            for (const Vector3Curve& curve : clip->GetPositionCurves())
                addKey(s, {curve.path, transformClass, "m_LocalPosition"}, &curve.curve, curve.curve.GetKeyCount());
            for (const Vector3Curve& curve : clip->GetScaleCurves())
                addKey(s, {curve.path, transformClass, "m_LocalScale"}, &curve.curve, curve.curve.GetKeyCount());
            for (const FloatCurve& curve : clip->GetFloatCurves())
                addKey(s, {curve.path, curve.classID, curve.attribute, curve.script.Get(), true}, &curve.curve,
                       curve.curve.GetKeyCount());
        }
    }
    m_BoundCurves.assign(ordered.size(), {});
    m_BoundMaterials.clear();
    m_BoundTransforms.clear();
    m_TransformChangeMask = 0;
    for (std::size_t k = 0; k < ordered.size(); ++k)
    {
        int materialIndex = 0;
        BoundCurve& bound = m_BoundCurves[k];
        // A key without a target keeps its slot, because removing it would shift every later index
        // away from the curve tables of the states. BlendStates skips slots of type None.
        if (!GetAnimationBinder().FindTarget(*ordered[k], *root, bound, materialIndex))
            continue;
        switch (bound.type)
        {
        case BoundType::Rotation:
        case BoundType::Position:
        case BoundType::Scale: {
            m_TransformChangeMask |= bound.type == BoundType::Rotation   ? Transform::kRotationChanged
                                     : bound.type == BoundType::Position ? Transform::kPositionChanged
                                                                         : Transform::kScaleChanged;
            const PPtr<Transform> transform(static_cast<Transform*>(FindObjectInMemory(bound.targetID)));
            // A transform with rotation, position and scale curves is listed once, so
            // NotifyBoundTransforms tells it once per update.
            if (std::ranges::find(m_BoundTransforms, transform) == m_BoundTransforms.end())
                m_BoundTransforms.push_back(transform);
            break;
        }
        case BoundType::MaterialFloat:
        case BoundType::MaterialColor:
        case BoundType::MaterialScaleAndOffset: {
            const BoundMaterial material{materialIndex, bound.targetID};
            auto found = std::ranges::find_if(m_BoundMaterials, [&](const BoundMaterial& m) {
                return m.materialIndex == material.materialIndex && m.rendererID == material.rendererID;
            });
            if (found == m_BoundMaterials.end())
                found = m_BoundMaterials.insert(found, material);
            // For material kinds the offset is an index into m_BoundMaterials, not the byte offset
            // that Float and Bool use. Curves that drive the same material of the same renderer
            // share one entry.
            bound.offset = found - m_BoundMaterials.begin();
            break;
        }
        default:
            break;
        }
    }
    // The tables need the final number of keys, so they are filled last. The pointers lead into
    // the curve vectors of the clips, so a change to those vectors calls for a new binding.
    for (std::size_t s = 0; s < m_States.size(); ++s)
    {
        m_States[s]->AllocateCurveTable(ordered.size());
        for (const auto& [index, curve] : curvesOfStates[s])
            m_States[s]->SetCurve(index, curve);
    }
    m_ActiveCount = 0;
    m_DirtyFlags &= ~kRebindDirty;
}

// Collects the active states and, for each bound curve, a mask of those that animate it. Returns
// false when more than kMaxActiveStates are active, and BlendStates then walks m_States itself.
bool Animation::BuildActiveStateList()
{
    std::size_t count = 0;
    bool changed = false;
    for (const auto& state : m_States)
    {
        if (!state->IsActive())
            continue;
        if (count == kMaxActiveStates)
            return false;
        changed = changed || m_ActiveStates[count] != state.get();
        m_ActiveStates[count++] = state.get();
    }
    // The masks depend only on the bindings and on this list, so an unchanged list keeps them. The
    // count matters too: going from A, B to A alone changes no compared entry, yet needs new
    // masks.
    if (!changed && count == m_ActiveCount)
        return true;
    m_ActiveCount = count;
    for (std::size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        // Bit n stands for m_ActiveStates[n]; if only states 0 and 2 have curve k, the mask is 5.
        // With 32 bits, kMaxActiveStates must not exceed 32.
        std::uint32_t mask = 0;
        for (std::size_t n = 0; n < count; ++n)
            if (m_ActiveStates[n]->GetCurve(k) != nullptr)
                mask |= 1u << n;
        m_BoundCurves[k].stateMask = mask;
    }
    return true;
}

// The order matters: validation may ask for a rebind, and the active list needs both current
// bindings and sorted states. Transforms are written silently and hear of it only after all curves
// are done.
void Animation::ApplyStates()
{
    ValidateBoundTargets();
    if ((m_DirtyFlags & kRebindDirty) != 0)
        RebuildBindings();
    if ((m_DirtyFlags & kSortDirty) != 0)
        SortStates();
    if (m_BoundCurves.empty())
        return;
    BlendStates(!BuildActiveStateList());
    NotifyBoundTransforms();
}

// Each state may appear only once in the list: a second entry would save the temporary time and
// weight, and the restore would end with those.
void Animation::ApplyFinalPoses(const std::vector<AnimationState*>& stopped)
{
    // Each state that stopped this frame is written once more at the time it stopped, so that an object whose only
    // animation ended is left in its end pose.
    std::vector<std::tuple<AnimationState*, float, float>> saved;
    for (AnimationState* state : stopped)
    {
        saved.emplace_back(state, state->GetWrappedTime(), state->GetWeight());
        state->SetWrappedTime(state->GetWrappedTimeAtStop());
        // Next to a running state of weight 1 on the same layer, this weight comes to about 0.01%
        // of the pose. Where nothing else animates a curve, normalizing raises it to 1.
        state->SetWeight(kFinalPoseWeight);
        state->ForceEnabled(true);
    }
    ApplyStates();
    for (const auto& [state, wrapped, weight] : saved)
    {
        state->SetWrappedTime(wrapped);
        state->SetWeight(weight);
        state->ForceEnabled(false);
    }
}

// For each bound curve, gathers the states that animate it, turns their weights into shares that
// add up to 1, samples their curves and writes the mixed value to the target.
void Animation::BlendStates(bool allStates)
{
    struct Contribution
    {
        const AnimationState* state;
        float weight;
    };
    std::vector<Contribution> contributions;
    InstanceID changedComponent = kNoInstanceID;
    // Holds back the OnLoaded call until the target changes, so a run of curves on one component
    // causes a single call. The object is looked up by ID at that moment and skipped if it is
    // gone.
    auto tellChanged = [&](InstanceID next) {
        if (changedComponent != kNoInstanceID && changedComponent != next)
            if (Object* object = FindObjectInMemory(changedComponent))
                object->OnLoaded(LoadMode::Default);
        changedComponent = next;
    };
    for (std::size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        const BoundCurve& bound = m_BoundCurves[k];
        if (bound.type == BoundType::None)
            continue;
        contributions.clear();
        if (allStates)
        {
            for (const auto& state : m_States)
                if (state->IsActive() && state->GetCurve(k) != nullptr)
                    contributions.push_back({state.get(), state->GetWeight()});
        }
        else
        {
            for (std::size_t n = 0; n < m_ActiveCount; ++n)
                if ((bound.stateMask & (1u << n)) != 0)
                    contributions.push_back({m_ActiveStates[n], m_ActiveStates[n]->GetWeight()});
        }
        if (contributions.empty())
            continue;
        // Layer weights: a higher layer takes up to all of the weight, and lower layers share what it leaves.
        float rest = 1.0f;
        // With 0.25 on the top layer and 1 on the next, the first keeps 0.25 and leaves 0.75,
        // which the second takes. Two top states of weight 1 get 0.5 each and leave nothing below.
        // Only layers whose sum exceeds 1 are scaled down.
        for (std::size_t begin = 0; begin < contributions.size();)
        {
            std::size_t end = begin;
            float sum = 0.0f;
            while (end < contributions.size() &&
                   contributions[end].state->GetLayer() == contributions[begin].state->GetLayer())
                sum += contributions[end++].weight;
            const float factor = rest / std::max(sum, 1.0f);
            rest = std::max(rest - rest * sum, 0.0f);
            for (std::size_t i = begin; i < end; ++i)
                contributions[i].weight *= factor;
            begin = end;
        }
        float total = 0.0f;
        for (const Contribution& c : contributions)
            total += c.weight;
        // A lone state of weight 0.5 becomes 1 here, so a partial weight does not pull the value
        // towards zero. The threshold avoids dividing by a sum near zero.
        for (Contribution& c : contributions)
            c.weight = total > kActiveWeight ? c.weight / total : 0.0f;

        Object* target = FindObjectInMemory(bound.targetID);
        // Relies on the order of the enumerators: a kind that uses target directly must be
        // declared before MaterialFloat. Material kinds find their renderer through
        // m_BoundMaterials.
        if (target == nullptr && bound.type < BoundType::MaterialFloat)
            continue;
        switch (bound.type)
        {
        case BoundType::Rotation: {
            Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
            for (const Contribution& c : contributions)
            {
                const auto* curve = static_cast<const QuaternionAnimationCurve*>(c.state->GetCurve(k));
                const Quaternionf q = curve->EvaluateClamp(c.state->GetWrappedTime());
                const float dot = q.x * sum.x + q.y * sum.y + q.z * sum.z + q.w * sum.w;
                // q and -q are the same rotation, so a quaternion pointing away from the sum is
                // added negated. Mixing w = 1 and w = -1 at half weight each gives 0.5 + 0.5 = 1
                // instead of cancelling to 0.
                const float w = dot < 0.0f ? -c.weight : c.weight;
                sum = Quaternionf(sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w);
            }
            const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z + sum.w * sum.w);
            // The weighted sum is not of unit length, so it is normalized. A sum too short or not
            // finite has no usable direction and gives the identity.
            const Quaternionf rotation =
                std::isfinite(length) && length >= 0.00001f
                    ? Quaternionf(sum.x / length, sum.y / length, sum.z / length, sum.w / length)
                    : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
            static_cast<Transform*>(target)->SetLocalRotationSilently(rotation);
            break;
        }
        case BoundType::Position:
        case BoundType::Scale: {
            Vector3f sum(0.0f, 0.0f, 0.0f);
            for (const Contribution& c : contributions)
            {
                const auto* curve = static_cast<const Vector3AnimationCurve*>(c.state->GetCurve(k));
                sum = sum + curve->EvaluateClamp(c.state->GetWrappedTime()) * c.weight;
            }
            auto* transform = static_cast<Transform*>(target);
            if (bound.type == BoundType::Position)
                transform->SetLocalPositionSilently(sum);
            else
                transform->SetLocalScaleSilently(sum);
            break;
        }
        default: {
            float value = 0.0f;
            for (const Contribution& c : contributions)
                value +=
                    static_cast<const AnimationCurve*>(c.state->GetCurve(k))->EvaluateClamp(c.state->GetWrappedTime()) *
                    c.weight;
            // A result that is not finite is not written, so the target keeps its previous value.
            if (!std::isfinite(value))
                break;
            if (bound.type == BoundType::Float || bound.type == BoundType::Bool)
            {
                // The byte offset counts from the script instance for a script field and from the
                // native object otherwise. A script without an instance is skipped.
                std::uint8_t* base =
                    bound.isScriptField
                        ? reinterpret_cast<std::uint8_t*>(static_cast<MonoBehaviour*>(target)->GetInstance())
                        : reinterpret_cast<std::uint8_t*>(target);
                if (base == nullptr)
                    break;
                if (bound.type == BoundType::Float)
                    std::memcpy(base + bound.offset, &value, sizeof(value));
                else
                    base[bound.offset] = value > 0.001f || value < -0.001f ? 1 : 0;
                tellChanged(bound.targetID);
                break;
            }
            if (bound.type == BoundType::BlendShape)
            {
                static_cast<SkinnedMeshRenderer*>(target)->SetBlendShapeWeight(bound.component, value);
                tellChanged(bound.targetID);
                break;
            }
            const BoundMaterial& bm = m_BoundMaterials[static_cast<std::size_t>(bound.offset)];
            Object* renderer = FindObjectInMemory(bm.rendererID);
            Material* material =
                renderer != nullptr ? AnimationBinder::GetAnimatedMaterial(*renderer, bm.materialIndex) : nullptr;
            if (material == nullptr)
                break;
            AnimationBinder::SetMaterialValue(*material, bound, value);
            break;
        }
        }
    }
    // Sends the call still held back for the last component written; without it, that component
    // would not hear of its change.
    tellChanged(kNoInstanceID);
}

// The mask is the union over all bindings, so a transform with only a rotation curve is also told
// of position changes if another one has them. References that no longer resolve are skipped.
void Animation::NotifyBoundTransforms()
{
    const int mask = m_TransformChangeMask | (m_AnimatePhysics ? 16 : 0);
    for (const PPtr<Transform>& reference : m_BoundTransforms)
        if (Transform* transform = reference.Get())
            transform->SendTransformChanged(mask);
}
