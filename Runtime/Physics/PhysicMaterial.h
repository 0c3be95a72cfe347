// What a collider's surface is made of: its friction while sliding and while at rest, its bounce, and how each of them
// combines with the surface it touches. A material holds one entry of the physics manager's material table while a
// manager exists; colliders that name the material use that entry, and a change to the material reaches them at once.
// Main thread only.
#pragma once

#include "Objects/NamedObject.h"
#include "Physics/KitMaterial.h"

class PhysicMaterial final : public NamedObject
{
    DECLARE_OBJECT_CLASS(PhysicMaterial, NamedObject)

public:
    explicit PhysicMaterial(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;

    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetDynamicFriction(float value);
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float value);
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float value);
    MaterialCombine GetFrictionCombine() const { return m_FrictionCombine; }
    void SetFrictionCombine(MaterialCombine mode);
    MaterialCombine GetBounceCombine() const { return m_BounceCombine; }
    void SetBounceCombine(MaterialCombine mode);

    // The material as the simulation applies it.
    KitMaterial GetKitDescription() const;
    // The material's entry in the manager's table, made on first use; 0, the default material, without a manager.
    int GetKitMaterialIndex();
    // Gives the entry back; the next use makes a new one.
    void ReleaseKitMaterial();

protected:
    ~PhysicMaterial() override;

private:
    // Copies the values into the material's entry, when it has one.
    void UpdateKitMaterial();

    float m_DynamicFriction = 0.6f;
    float m_StaticFriction = 0.6f;
    float m_Bounciness = 0.0f;
    MaterialCombine m_FrictionCombine = MaterialCombine::Average;
    MaterialCombine m_BounceCombine = MaterialCombine::Average;
    int m_KitMaterialIndex = -1;
};
