/*
 * Keeps the list of enabled lights and, for one renderer at a time, picks the ones that reach it
 * and hands them to the device. A light links its own node into the list when it is added to its
 * manager and unlinks it when removed. SetupVertexLights walks that list, filters by layer and
 * distance, sorts, then fills the device's light slots from 0 and blanks the rest, so what a
 * previous renderer set does not linger.
 */
#include "Graphics/Cameras/Light.h"

#include "Core/Math/FloatTuple.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Renderers/BaseRenderer.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
List<Light>& ActiveLights()
{
    // Built on first use, so the list exists by the time any light joins it, whatever the order of
    // static initialisation.
    static List<Light> s_Lights;
    return s_Lights;
}

// The distance from the point to the nearest point of the box; 0 inside.
float DistanceToBox(const AABB& box, const Vector3f& point)
{
    // Per axis, how far the point lies beyond the face; negative means within the slab. With
    // centre 0, extent 1 and point (3, 0.5, 0) this is (2, -0.5, -1), which the clamp turns into
    // (2, 0, 0), a distance of 2.
    const Vector3f offset = Abs(point - box.center) - box.extent;
    const Vector3f outside = Max(offset, Vector3f::kZero);
    return Magnitude(outside);
}
} // namespace

const List<Light>& GetActiveLights()
{
    return ActiveLights();
}

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_SpotAngle, "m_SpotAngle");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
}

INSTANTIATE_OBJECT_TRANSFER(Light);

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    // Transfer writes the fields directly, so stored values pass through the setters here to get
    // the same limits as values set by scripts.
    SetType(m_Type);
    SetRange(m_Range);
}

void Light::SetType(int type)
{
    // The test relies on the enum running from spot (0) to point (2) without gaps; a value outside
    // it, such as 7, becomes a point light.
    m_Type = type >= kLightSpot && type <= kLightPoint ? type : kLightPoint;
}

void Light::SetRange(float range)
{
    m_Range = range > 0.0f ? range : 0.0f;
}

ColorRGBAf Light::GetFinalColor() const
{
    return {m_Color.r * m_Intensity, m_Color.g * m_Intensity, m_Color.b * m_Intensity, m_Color.a * m_Intensity};
}

Vector3f Light::GetWorldPosition() const
{
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f();
}

Vector3f Light::GetWorldDirection() const
{
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A light shines along its forward axis, so the way towards it is the opposite.
    return transform != nullptr ? -transform->TransformDirection(Vector3f::kZAxis) : -Vector3f::kZAxis;
}

void Light::AddToManager()
{
    ActiveLights().push_back(m_ListNode);
}

void Light::RemoveFromManager()
{
    m_ListNode.RemoveFromList();
}

int SetupVertexLights(BaseRenderer& renderer, std::uint32_t cameraCullingMask)
{
    struct Candidate
    {
        const Light* light;
        float distance;
    };
    const AABB& bounds = renderer.GetWorldAABB();
    // Masking with 31 keeps the shift below the width of the integer, where a larger shift would
    // be undefined.
    const std::uint32_t layerBit = 1u << (renderer.GetLayer() & 31);
    std::vector<Candidate> candidates;
    for (const Light& light : GetActiveLights())
    {
        if ((light.GetCullingMask() & layerBit) == 0 || (cameraCullingMask & layerBit) == 0)
            continue;
        if (light.GetType() == kLightDirectional)
        {
            // Distances to a box are never negative, so -1 sorts directional lights ahead of the
            // others, and they skip the range test.
            candidates.push_back({&light, -1.0f});
            continue;
        }
        const float distance = DistanceToBox(bounds, light.GetWorldPosition());
        if (distance <= light.GetRange())
            candidates.push_back({&light, distance});
    }
    // Stable, so lights at equal distance, the directional ones among them, stay in the order they
    // were enabled and the choice does not flicker between frames.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });

    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParams& block = device.GetBuiltinParamValues();
    const BuiltinParamIndices& at = BuiltinParamIndices::Get();
    const int count = std::min(static_cast<int>(candidates.size()), GfxDevice::kMaxVertexLights);
    for (int index = 0; index < count; ++index)
    {
        const Light& light = *candidates[static_cast<std::size_t>(index)].light;
        const bool directional = light.GetType() == kLightDirectional;
        const Vector3f where = directional ? light.GetWorldDirection() : light.GetWorldPosition();
        const ColorRGBAf color = light.GetFinalColor();

        GfxVertexLight vertexLight;
        // The w component tells the two meanings apart: 0 for a direction, 1 for a position, so a
        // translation affects only the latter.
        vertexLight.position = {where.x, where.y, where.z, directional ? 0.0f : 1.0f};
        // GetWorldDirection points towards the light, so it is negated again to get the way the
        // light shines.
        const Vector3f forward = -light.GetWorldDirection();
        vertexLight.spotDirection = {forward.x, forward.y, forward.z, 0.0f};
        vertexLight.color = {color.r, color.g, color.b, color.a};
        vertexLight.range = light.GetRange();
        vertexLight.spotAngle = light.GetType() == kLightSpot ? light.GetSpotAngle() : -1.0f;
        // The device keeps the light in view space in the built-in block, as programs read it.
        device.SetLight(index, vertexLight);
    }
    // Slots past the count get a black colour, so a program that sums all of them adds nothing for
    // these. A negative index means the block has no such vector and nothing is written.
    for (int index = count; index < GfxDevice::kMaxVertexLights; ++index)
    {
        if (at.lightColor0 >= 0)
            block.GetVector(at.lightColor0 + index) = {0.0f, 0.0f, 0.0f, 0.0f};
    }
    device.DisableLights(count);
    return count;
}
