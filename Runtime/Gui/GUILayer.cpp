/*
 * Connects cameras to the registry of GUI elements. InitializeClass installs a callback that finds
 * the GUILayer on the camera's own game object and has it render, which also applies the queued
 * enables and disables. HitTest reads the registry without applying the queue, so it depends on an
 * earlier render to have filled the set. Both paths filter by the camera's culling mask and rank
 * elements by LocalZ.
 */
#include "Gui/GUILayer.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Gui/GUIElement.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr std::uint32_t kIgnoreRaycastLayer = 2;

float LocalZ(const GUIElement& element)
{
    const GameObject* gameObject = element.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    const float z = transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
    // A z that is no number would break the order of the sort.
    return std::isnan(z) ? 0.0f : z;
}

bool SeesLayer(std::uint32_t mask, const GUIElement& element)
{
    const GameObject* gameObject = element.GetGameObject();
    const std::uint32_t layer = gameObject != nullptr ? gameObject->GetLayer() : 0;
    // The range check comes first because shifting a 32-bit value by 32 or more is undefined.
    // Layer 5 tests bit 32 of the mask.
    return layer < 32 && (mask & (1u << layer)) != 0;
}

void RenderLayerOfCamera(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObject();
    auto* layer = gameObject != nullptr ? gameObject->QueryComponent<GUILayer>() : nullptr;
    if (layer != nullptr && layer->IsEnabled() && layer->IsRegistered())
        layer->RenderGUIElements();
}
} // namespace

void GUILayer::InitializeClass()
{
    GUIElementRegistry::Initialize();
    Camera::SetOverlayRenderer(RenderLayerOfCamera);
}

void GUILayer::CleanupClass()
{
    // The callback is removed before the registry goes, the reverse of the setup, so that no
    // camera render is directed at a registry already torn down.
    Camera::SetOverlayRenderer(nullptr);
    GUIElementRegistry::Cleanup();
}

template <class TransferFunction>
void GUILayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

INSTANTIATE_OBJECT_TRANSFER(GUILayer);

void GUILayer::RenderGUIElements()
{
    // Runs before the camera is looked up, so queued changes are applied even when nothing can be
    // drawn.
    std::vector<GUIElement*> elements = GUIElementRegistry::ApplyChangesAndList();
    if (elements.empty())
        return;
    std::sort(elements.begin(), elements.end(),
              [](const GUIElement* a, const GUIElement* b) { return LocalZ(*a) < LocalZ(*b); });
    GameObject* gameObject = GetGameObject();
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    if (camera == nullptr)
        return;
    const std::uint32_t mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetCameraRect(true);
    // An element may destroy others as it draws: each is looked up again.
    std::vector<PPtr<GUIElement>> order(elements.begin(), elements.end());
    for (const PPtr<GUIElement>& reference : order)
    {
        GUIElement* element = reference.Get();
        if (element != nullptr && SeesLayer(mask, *element))
            element->RenderGUIElement(cameraRect);
    }
}

GUIElement* GUILayer::HitTest(Vector2f screenPoint)
{
    GameObject* gameObject = GetGameObject();
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    if (camera == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0.0f});
    // The negated form also rejects NaN coordinates, which would pass a test for being below 0 or
    // at least 1.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf cameraRect = camera->GetCameraRect(true);
    const Rectf& window = GetRenderManager().GetWindowRect();
    const Vector2f point{viewport.x * window.width, viewport.y * window.height};
    // Clears one bit for the hit test only: a mask of 7, layers 0 to 2, becomes 3. Rendering uses
    // the full mask, so elements on that layer are still drawn.
    const std::uint32_t mask = camera->GetCullingMask() & ~(1u << kIgnoreRaycastLayer);
    GUIElement* best = nullptr;
    float bestZ = -std::numeric_limits<float>::infinity();
    for (GUIElement* element : GUIElementRegistry::ListWithoutChanges())
    {
        if (!SeesLayer(mask, *element) || !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // The list comes in ascending ID, so the strict comparison keeps the smallest ID among
        // equals: of z values 1, 3, 3 the second element wins. The null test lets a first element
        // with z of minus infinity be taken as well.
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}
