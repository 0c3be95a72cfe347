// Definitions of module operations whose modules are not built yet. Each does nothing; a module that is built
// removes its own from here. Nothing here may be called done.

#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ColorBySpeedModule.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/RotationBySpeedModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/ShapeModule.h"
#include "Particles/Modules/SizeBySpeedModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/Modules/VelocityModule.h"

#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRunState.h"

// ShapeModule
void ShapeModule::Validate() {}
void ShapeModule::ResolveMesh(ParticleSystem&, const ParticleMainSettings&) {}
void ShapeModule::Reseed(const ParticleMainSettings&) {}
void ShapeModule::BuildMeshCache() {}
void ShapeModule::ForgetMesh() {}
void ShapeModule::PlaceParticles(const ParticleMainSettings&, const ParticleRunState&, ParticleBuffer&,
                                 const Matrix4x4f&, std::size_t)
{
}
void ShapeModule::ExtendBounds(Vector3f&, Vector3f&, const Vector3f&, float, float) const {}

// SizeModule
void SizeModule::ScaleSizes(const ParticleBuffer&, std::span<float>, std::size_t, std::size_t) const {}

// RotationModule
void RotationModule::AddSpin(ParticleBuffer&, std::size_t, std::size_t) const {}
void RotationModule::AddIntegratedRotation(ParticleBuffer&) const {}
bool RotationModule::CanUseSegmentedForm() const
{
    return false;
}

// ColorModule
void ColorModule::MultiplyColors(const ParticleBuffer&, std::span<ColorRGBA>, std::size_t, std::size_t) const {}

// UVModule
void UVModule::Validate() {}
void UVModule::ComputeSheetPositions(const ParticleBuffer&, std::span<float>, std::size_t, std::size_t) const {}
void UVModule::GetTiles(int& x, int& y) const
{
    x = 1;
    y = 1;
}

// VelocityModule
void VelocityModule::AddVelocity(const ParticleMainSettings&, const ParticleRunState&, ParticleBuffer&, std::size_t,
                                 std::size_t) const
{
}
void VelocityModule::AddIntegratedVelocity(const ParticleMainSettings&, const ParticleRunState&, ParticleBuffer&) const
{
}
void VelocityModule::ExtendBounds(Vector3f&, Vector3f&, const Matrix4x4f&, float) const {}
bool VelocityModule::CanUseSegmentedForm() const
{
    return false;
}

// ForceModule
void ForceModule::AddForces(const ParticleMainSettings&, const ParticleRunState&, ParticleBuffer&, std::size_t,
                            std::size_t, float)
{
}
void ForceModule::AddIntegratedForces(const ParticleMainSettings&, const ParticleRunState&, ParticleBuffer&) const {}
void ForceModule::ExtendBounds(Vector3f&, Vector3f&, const Matrix4x4f&, float) const {}
bool ForceModule::CanUseSegmentedForm() const
{
    return false;
}

// ExternalForcesModule
void ExternalForcesModule::GatherSources(const ParticleMainSettings&, ParticleRunState&) {}
void ExternalForcesModule::ReleaseSources(ParticleRunState&) {}
void ExternalForcesModule::AddForces(const ParticleMainSettings&, const ParticleRunState&, ParticleBuffer&, std::size_t,
                                     std::size_t, float) const
{
}

// ClampVelocityModule
void ClampVelocityModule::Validate() {}
void ClampVelocityModule::ClampVelocities(const ParticleMainSettings&, const ParticleRunState&, ParticleBuffer&,
                                          std::size_t, std::size_t) const
{
}

// SizeBySpeedModule
void SizeBySpeedModule::Validate() {}
void SizeBySpeedModule::ScaleSizesBySpeed(const ParticleBuffer&, std::span<float>, std::size_t, std::size_t) const {}

// RotationBySpeedModule
void RotationBySpeedModule::Validate() {}
void RotationBySpeedModule::AddSpinBySpeed(ParticleBuffer&, std::size_t, std::size_t) const {}

// ColorBySpeedModule
void ColorBySpeedModule::Validate() {}
void ColorBySpeedModule::MultiplyColorsBySpeed(const ParticleBuffer&, std::span<ColorRGBA>, std::size_t,
                                               std::size_t) const
{
}

// CollisionModule
void CollisionModule::Validate() {}
void CollisionModule::BuildPlanes(ParticleRunState&, const ParticleMainSettings&) {}
void CollisionModule::ReleasePlanes(ParticleRunState&) {}
void CollisionModule::Collide(ParticleSystem&, const ParticleMainSettings&, ParticleRunState&, ParticleBuffer&,
                              std::size_t, float)
{
}

// SubModule
int SubModule::GetBirthSubEmitters(SubEmitterList& out) const
{
    out.fill(nullptr);
    return 0;
}
int SubModule::GetCollisionSubEmitters(SubEmitterList& out) const
{
    out.fill(nullptr);
    return 0;
}
int SubModule::GetDeathSubEmitters(SubEmitterList& out) const
{
    out.fill(nullptr);
    return 0;
}
int SubModule::GetAllSubEmitters(SubEmitterList6& out) const
{
    out.fill(nullptr);
    return 0;
}
int SubModule::CountSubEmitters(int) const
{
    return 0;
}
void SubModule::EmitFromLivingParticles(ParticleSystem&, const ParticleMainSettings&, ParticleRunState&,
                                        ParticleBuffer&, std::size_t, std::size_t, float)
{
}
