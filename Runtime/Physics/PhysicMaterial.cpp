/*
 * Keeps a material's values in step with its entry in the physics manager's table. The entry is
 * made only when GetKitMaterialIndex first needs it; from then on the setters and OnLoaded copy
 * the whole description over it. An index of -1 means no entry, and changes then wait in the
 * fields until one is made.
 */
#include "Physics/PhysicMaterial.h"

#include "Objects/Transfer/Transfers.h"
#include "Physics/PhysicsManager.h"

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "m_DynamicFriction");
    transfer.Transfer(m_StaticFriction, "m_StaticFriction");
    transfer.Transfer(m_Bounciness, "m_Bounciness");
    // The modes travel as 32-bit integers, through locals that are copied back only when reading.
    auto frictionCombine = static_cast<std::int32_t>(m_FrictionCombine);
    auto bounceCombine = static_cast<std::int32_t>(m_BounceCombine);
    transfer.Transfer(frictionCombine, "m_FrictionCombine");
    transfer.Transfer(bounceCombine, "m_BounceCombine");
    if constexpr (TransferFunction::IsReading())
    {
        m_FrictionCombine = static_cast<MaterialCombine>(frictionCombine);
        m_BounceCombine = static_cast<MaterialCombine>(bounceCombine);
    }
}

INSTANTIATE_OBJECT_TRANSFER(PhysicMaterial);

PhysicMaterial::~PhysicMaterial()
{
    ReleaseKitMaterial();
}

void PhysicMaterial::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // Transfer writes the fields without touching the table, so an entry made before a reload is
    // refreshed here.
    UpdateKitMaterial();
}

KitMaterial PhysicMaterial::GetKitDescription() const
{
    KitMaterial description;
    description.dynamicFriction = m_DynamicFriction;
    description.staticFriction = m_StaticFriction;
    description.restitution = m_Bounciness;
    description.frictionCombine = m_FrictionCombine;
    description.restitutionCombine = m_BounceCombine;
    return description;
}

int PhysicMaterial::GetKitMaterialIndex()
{
    if (m_KitMaterialIndex < 0)
    {
        PhysicsManager* manager = GetPhysicsManager();
        // The index stays -1 here, so a later call tries again once a manager exists.
        if (manager == nullptr)
            return PhysicsManager::kDefaultMaterialIndex;
        m_KitMaterialIndex = manager->CreateKitMaterial(GetKitDescription());
    }
    return m_KitMaterialIndex;
}

void PhysicMaterial::ReleaseKitMaterial()
{
    if (m_KitMaterialIndex < 0)
        return;
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->ReleaseKitMaterial(m_KitMaterialIndex);
    // Cleared even without a manager, since an old index could name another material's entry in a
    // new table.
    m_KitMaterialIndex = -1;
}

void PhysicMaterial::UpdateKitMaterial()
{
    if (m_KitMaterialIndex < 0)
        return;
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->LoadKitMaterial(m_KitMaterialIndex, GetKitDescription());
}

void PhysicMaterial::SetDynamicFriction(float value)
{
    m_DynamicFriction = value;
    UpdateKitMaterial();
}

void PhysicMaterial::SetStaticFriction(float value)
{
    m_StaticFriction = value;
    UpdateKitMaterial();
}

void PhysicMaterial::SetBounciness(float value)
{
    m_Bounciness = value;
    UpdateKitMaterial();
}

void PhysicMaterial::SetFrictionCombine(MaterialCombine mode)
{
    m_FrictionCombine = mode;
    UpdateKitMaterial();
}

void PhysicMaterial::SetBounceCombine(MaterialCombine mode)
{
    m_BounceCombine = mode;
    UpdateKitMaterial();
}
