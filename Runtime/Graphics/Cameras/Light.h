// A light source on a game object: spot, directional or point, with a colour, an intensity, a range, a spot angle
// and the layers it lights. Enabled lights are listed for the render loops, which light each renderer per vertex
// with at most eight of them: the directional ones first, then the nearest. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Vector3f.h"
#include "Objects/Behaviour.h"
#include "Objects/BitField.h"

#include <cstdint>

class BaseRenderer;

enum LightType : std::int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
};

class Light final : public Behaviour
{
    DECLARE_OBJECT_CLASS(Light, Behaviour)

public:
    explicit Light(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;

    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { m_Intensity = intensity; }
    float GetRange() const { return m_Range; }
    // Not positive (NaN too) gives 0.
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float degrees) { m_SpotAngle = degrees; }
    std::uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(std::uint32_t mask) { m_CullingMask.m_Bits = mask; }

    // Colour times intensity.
    ColorRGBAf GetFinalColor() const;
    // Where the light is, or for a directional light the direction towards it.
    Vector3f GetWorldPosition() const;
    Vector3f GetWorldDirection() const;

private:
    void AddToManager() override;
    void RemoveFromManager() override;

    std::int32_t m_Type = kLightPoint;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    BitField m_CullingMask{~0u};

    ListNode<Light> m_ListNode{this};
};

// The enabled lights, in the order they were enabled.
const List<Light>& GetActiveLights();

// Hands the device the lights that reach the renderer (those whose mask holds its layer and, for point and spot
// lights, whose range reaches its bounds), directional first, then by distance; disables the rest. Writes the
// light vectors of the device's built-in block as well. Answers how many were set.
int SetupVertexLights(BaseRenderer& renderer, std::uint32_t cameraCullingMask);
