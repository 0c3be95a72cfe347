/*
 * Runs the game's Bullet world: it steps the bodies, gives each contact its friction and bounce
 * from a table of materials, and turns contacts into trigger, collision and joint messages.
 * Simulate drives a step from preparing the bodies to writing their poses back, then compares the
 * touching pairs with those of the step before to tell enter, stay and exit apart. The world and
 * the material table live together in Kit, which CreateScene replaces as a whole, so material
 * indices must be released before it and made again after it. The contact callback is a global of
 * the library and reaches the table through GetPhysicsManager.
 */
#include "Physics/PhysicsManager.h"

#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/ObjectClass.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionMeshData.h"
#include "Physics/KitMemory.h"
#include "Physics/KitRaycast.h"
#include "Physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The collider is asked first because a trigger riding on a body has both set, and its own game
// object may differ from the body's.
GameObject* GetOwnerGameObject(const KitOwner& owner)
{
    if (owner.collider != nullptr)
        return owner.collider->GetGameObject();
    return owner.body != nullptr ? owner.body->GetGameObject() : nullptr;
}

// The collider of the shape a contact point lies on: the child of a body's compound shape, or the object's own.
Collider* ShapeCollider(const KitOwner& owner, int childIndex)
{
    // An object that stands for a single collider has no use for the child index. Without a
    // collider the owner must have a body, which is read unchecked below.
    if (owner.collider != nullptr)
        return owner.collider;
    const std::vector<Collider*>& colliders = owner.body->GetShapeColliders();
    // An index outside the list, such as the -1 the library passes for a shape without children,
    // falls back to the first collider.
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < colliders.size())
        return colliders[childIndex];
    return colliders.empty() ? nullptr : colliders.front();
}

// Null becomes kNoInstanceID, which DeliverMessages reads as "no body, send to the collider
// instead".
InstanceID IDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : kNoInstanceID;
}

KitRaycast& GetKitRaycast()
{
    static KitRaycast s_Raycast;
    return s_Raycast;
}

Vector3f FromKit(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

// The world's pools of contact manifolds and collision algorithms. The library's defaults, 4096 of each, take some
// 4 MiB that every start writes into; the game's screens have a few dozen colliders, and past its pool the library
// allocates what it needs one by one.
constexpr int kContactPoolSize = 256;

btDefaultCollisionConstructionInfo MakeCollisionPools()
{
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    return pools;
}

// The entries every world starts with: the default material, then two without friction or bounce, the second of
// which also turns friction off for whatever touches it.
constexpr int kFirstFreeMaterialIndex = 3;

// Below this sliding speed at a contact its surfaces rest on each other and hold by their static friction.
constexpr float kRestingSlideSpeed = 0.01f;

// The velocity of a point of an object as the step began, before the step's gravity and forces were added.
Vector3f VelocityAt(const KitOwner& owner, const btCollisionObject& object, const btVector3& point)
{
    // The upcast gives null for an object that is not a rigid body, such as a plain collision
    // object; its points count as unmoving.
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (owner.body == nullptr || body == nullptr)
        return Vector3f::kZero;
    // Turning adds the cross product of spin and arm: 2 rad/s about y, at a point 1 unit along x
    // from the centre of mass, gives (0, 0, -2).
    const btVector3 spin = body->getAngularVelocity().cross(point - body->getCenterOfMassPosition());
    return owner.body->GetVelocityBeforeStep() + FromKit(spin);
}

// Called by the simulation for every contact point it finds or refreshes in a step: the point takes the friction and
// bounce of the two colliders' materials.
bool CombineContactMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1)
{
    // Bullet calls this only for objects that carry its custom material callback flag.
    const PhysicsManager* manager = GetPhysicsManager();
    const btCollisionObject& object0 = *wrapper0->getCollisionObject();
    const btCollisionObject& object1 = *wrapper1->getCollisionObject();
    const auto* owner0 = static_cast<const KitOwner*>(object0.getUserPointer());
    const auto* owner1 = static_cast<const KitOwner*>(object1.getUserPointer());
    // Leaving here keeps the friction and bounce the library has already worked out for the point.
    if (manager == nullptr || owner0 == nullptr || owner1 == nullptr)
        return false;
    const Collider* collider0 = ShapeCollider(*owner0, index0);
    const Collider* collider1 = ShapeCollider(*owner1, index1);
    const KitMaterial& a = manager->GetKitMaterial(collider0 != nullptr ? collider0->GetMaterialIndex()
                                                                        : PhysicsManager::kDefaultMaterialIndex);
    const KitMaterial& b = manager->GetKitMaterial(collider1 != nullptr ? collider1->GetMaterialIndex()
                                                                        : PhysicsManager::kDefaultMaterialIndex);

    const Vector3f normal = FromKit(point.m_normalWorldOnB);
    const Vector3f relative = VelocityAt(*owner0, object0, point.getPositionWorldOnA()) -
                              VelocityAt(*owner1, object1, point.getPositionWorldOnB());
    // Taking out the part along the normal leaves the slide. A relative velocity of (3, -4, 0) on
    // a normal of (0, 1, 0) slides at (3, 0, 0), far above the resting limit, so dynamic friction
    // applies; a straight drop slides at 0 and takes static friction.
    const Vector3f sliding = relative - normal * Dot(relative, normal);
    const bool resting = Magnitude(sliding) < kRestingSlideSpeed;
    const float frictionA = resting ? a.staticFriction : a.dynamicFriction;
    const float frictionB = resting ? b.staticFriction : b.dynamicFriction;
    // The flag overrides the combine modes, as a friction of 0 alone would not be enough: averaged
    // with 0.6 it still gives 0.3.
    point.m_combinedFriction = a.frictionDisabled || b.frictionDisabled
                                   ? 0.0f
                                   : CombineMaterialValue(frictionA, a.frictionCombine, frictionB, b.frictionCombine);
    point.m_combinedRestitution =
        CombineMaterialValue(a.restitution, a.restitutionCombine, b.restitution, b.restitutionCombine);
    return true;
}
} // namespace

// The two surfaces may ask for different modes; the one with the higher enumerator value decides,
// so the result does not depend on which surface comes first. For 0.6 and 0.2, Minimum gives 0.2,
// Multiply 0.12, Maximum 0.6 and Average 0.4.
float CombineMaterialValue(float a, MaterialCombine modeA, float b, MaterialCombine modeB)
{
    switch (std::max(modeA, modeB))
    {
    case MaterialCombine::Minimum:
        return std::min(a, b);
    case MaterialCombine::Multiply:
        return a * b;
    case MaterialCombine::Maximum:
        return std::max(a, b);
    case MaterialCombine::Average:
    default:
        return (a + b) * 0.5f;
    }
}

// Whether an object stays put between steps: a static collider, a kinematic body or a trigger riding on one. A
// trigger on a moving body has an object of its own but moves with the body.
bool HoldsStill(const btCollisionObject& object, const KitOwner& owner)
{
    if (!object.isStaticOrKinematicObject())
        return false;
    // No collider means the body's own object, which is kinematic or static by now; no body means
    // a static collider. With both set it is a trigger on a body, which holds still only while
    // that body is kinematic.
    return owner.collider == nullptr || owner.body == nullptr || owner.body->GetIsKinematic();
}

// Pairs that the layer matrix keeps apart never meet; nor do two objects that do not move, nor two triggers.
struct LayerFilter final : btOverlapFilterCallback
{
    // CreateScene must set this before the world gets the filter, since the callback uses it
    // unchecked.
    const PhysicsManager* manager = nullptr;

    // The library asks as it adds a pair to its cache, so a refused pair gets no contact manifold
    // and can lead to no message.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const auto* owner0 = static_cast<const KitOwner*>(object0->getUserPointer());
        const auto* owner1 = static_cast<const KitOwner*>(object1->getUserPointer());
        if (owner0 == nullptr || owner1 == nullptr)
            return false;
        if (HoldsStill(*object0, *owner0) && HoldsStill(*object1, *owner1))
            return false;
        // Both must be triggers to be refused here; a trigger still meets solid colliders.
        if (owner0->collider != nullptr && owner1->collider != nullptr && owner0->collider->GetIsTrigger() &&
            owner1->collider->GetIsTrigger())
            return false;
        // A body's own triggers do not touch it.
        if (owner0->body != nullptr && owner0->body == owner1->body)
            return false;
        const GameObject* gameObject0 = GetOwnerGameObject(*owner0);
        const GameObject* gameObject1 = GetOwnerGameObject(*owner1);
        if (gameObject0 == nullptr || gameObject1 == nullptr)
            return false;
        // The mask keeps a layer within 0 to 31, so that 33 would be looked up as 1.
        return manager->GetLayersCollide(static_cast<int>(gameObject0->GetLayer() & 31u),
                                         static_cast<int>(gameObject1->GetLayer() & 31u));
    }
};

// The member order matters: the world is built from pointers to the configuration, dispatcher,
// broadphase and solver, so they are declared before it and are destroyed after it.
struct PhysicsManager::Kit
{
    btDefaultCollisionConfiguration configuration{MakeCollisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;
    // The material table; an entry that is not in use is free for the next material.
    std::vector<KitMaterial> materials;
    // Runs parallel to the materials: both must keep the same length, as one index serves both.
    std::vector<bool> materialInUse;
};

PhysicsManager::PhysicsManager(MemoryLabel label) : Super(label)
{
    // The matrix starts with every layer pair colliding. CreateScene must run before
    // ApplyDefaultMaterial, which writes into the table it makes.
    m_LayerCollisionMatrix.fill(kAllLayers);
    CreateScene();
    ApplyDefaultMaterial();
}

PhysicsManager::~PhysicsManager()
{
    // What is still in the world leaves it before the world goes.
    const std::vector<Collider*> colliders = Collider::GetWorldColliders();
    // The loop runs over a copy, so it stays valid even if Cleanup changes the list of world
    // colliders.
    for (Collider* collider : colliders)
        collider->Cleanup();
    // Materials outlive the manager, so each must drop its index before the table goes.
    ReleasePhysicMaterials();
    const int count = m_Kit->world.getNumCollisionObjects();
    // Going from the last object to the first keeps the remaining indices valid after each
    // removal.
    for (int index = count - 1; index >= 0; --index)
        m_Kit->world.removeCollisionObject(m_Kit->world.getCollisionObjectArray()[index]);
    // The callback is global, so it is cleared only while it is still this one; another set since
    // then stays.
    if (gContactAddedCallback == &CombineContactMaterials)
        gContactAddedCallback = nullptr;
}

void PhysicsManager::CreateScene()
{
    // The assignment destroys any earlier world together with its table, so pointers into it and
    // material indices from it end here.
    m_Kit = std::make_unique<Kit>();
    m_Kit->filter.manager = this;
    m_Kit->world.getPairCache()->setOverlapFilterCallback(&m_Kit->filter);
    m_Kit->world.setGravity(btVector3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    gContactAddedCallback = &CombineContactMaterials;
    KitMaterial frictionless;
    frictionless.dynamicFriction = 0.0f;
    frictionless.staticFriction = 0.0f;
    // Entry 0 holds plain defaults until ApplyDefaultMaterial fills it; entries 1 and 2 are the
    // frictionless ones, told apart by the flag set next.
    m_Kit->materials = {KitMaterial{}, frictionless, frictionless};
    m_Kit->materials[2].frictionDisabled = true;
    // The fixed entries are marked in use, or GetKitMaterial would answer entry 0 in place of 1
    // and 2.
    m_Kit->materialInUse.assign(kFirstFreeMaterialIndex, true);
    // A new world starts with the library's own solver values, so the manager's are put in again.
    ApplyKitSettings();
}

void PhysicsManager::ReleasePhysicMaterials()
{
    std::vector<InstanceID> materials;
    FindObjectIDsOfClass(ClassID::PhysicMaterial, &materials);
    // The list holds IDs, not pointers, so a material that has gone by its turn resolves to null
    // and is passed over.
    for (const InstanceID id : materials)
    {
        if (auto* material = ObjectCast<PhysicMaterial>(InstanceIDToObject(id)))
            material->ReleaseKitMaterial();
    }
}

// Swaps an empty world for a new one. It does nothing while the world holds a collision object or
// a constraint, since those would be left pointing into the destroyed world.
void PhysicsManager::FrameHook23()
{
    const btDiscreteDynamicsWorld& world = m_Kit->world;
    if (world.getNumCollisionObjects() > 0 || world.getNumConstraints() > 0)
        return;
    std::vector<InstanceID> materials;
    FindObjectIDsOfClass(ClassID::PhysicMaterial, &materials);
    // Must precede CreateScene: the new table has only the three fixed entries, and an index kept
    // from the old one would name nothing or, later, another material.
    ReleasePhysicMaterials();
    CreateScene();
    for (const InstanceID id : materials)
    {
        if (auto* material = ObjectCast<PhysicMaterial>(InstanceIDToObject(id)))
        {
            // Makes an entry for every material found, including those that had none before.
            material->GetKitMaterialIndex();
            material->OnLoaded(LoadMode::Default);
        }
    }
    // CreateScene has left entry 0 with plain defaults; this fills it from the default material
    // again and passes gravity on to the world.
    OnLoaded(LoadMode::Default);
}

void PhysicsManager::ApplyKitSettings()
{
    btContactSolverInfo& solver = m_Kit->world.getSolverInfo();
    // Contacts that close more slowly than this do not bounce, which lets objects settle.
    solver.m_restitutionVelocityThreshold = m_BounceThreshold;
    // The solver leaves overlap up to this depth uncorrected.
    solver.m_linearSlop = m_MinPenetrationForPenalty;
    // Simulate overwrites this count before each step that moves time forward.
    solver.m_numIterations = m_SolverIterationCount;
}

void PhysicsManager::SetBounceThreshold(float threshold)
{
    m_BounceThreshold = threshold;
    ApplyKitSettings();
}

void PhysicsManager::SetMinPenetrationForPenalty(float depth)
{
    m_MinPenetrationForPenalty = depth;
    ApplyKitSettings();
}

int PhysicsManager::CreateKitMaterial(const KitMaterial& material)
{
    std::vector<bool>& inUse = m_Kit->materialInUse;
    // The search begins past the fixed entries, so they are never handed out. With six entries of
    // which only 4 is free, the answer is 4; with none free, it is 6 and the table grows.
    const auto free = std::find(inUse.begin() + kFirstFreeMaterialIndex, inUse.end(), false);
    // Worked out before the push, which may invalidate the iterator.
    const auto index = static_cast<int>(free - inUse.begin());
    if (free == inUse.end())
    {
        inUse.push_back(true);
        m_Kit->materials.push_back(material);
        return index;
    }
    *free = true;
    m_Kit->materials[index] = material;
    return index;
}

void PhysicsManager::LoadKitMaterial(int index, const KitMaterial& material)
{
    // An index out of range or one that names a free entry is ignored, so a stale index cannot
    // fill an entry that nobody holds.
    if (index >= 0 && static_cast<std::size_t>(index) < m_Kit->materials.size() && m_Kit->materialInUse[index])
        m_Kit->materials[index] = material;
}

void PhysicsManager::ReleaseKitMaterial(int index)
{
    // The fixed entries cannot be released; a call with one of their indices does nothing.
    if (index >= kFirstFreeMaterialIndex && static_cast<std::size_t>(index) < m_Kit->materials.size())
    {
        // The next material made takes the entry; the colliders that still name it must not take that one's values.
        for (Collider* collider : Collider::GetWorldColliders())
            collider->ForgetMaterialIndex(index);
        m_Kit->materialInUse[index] = false;
        m_Kit->materials[index] = KitMaterial{};
    }
}

// An index that is negative, too large or free answers the default material, so the result is
// always usable. The reference points into the table and must not be kept across
// CreateKitMaterial, which may move the entries, or CreateScene, which replaces them.
const KitMaterial& PhysicsManager::GetKitMaterial(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Kit->materials.size() || !m_Kit->materialInUse[index])
        return m_Kit->materials[kDefaultMaterialIndex];
    return m_Kit->materials[index];
}

void PhysicsManager::SetDefaultMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultMaterial = material;
    ApplyDefaultMaterial();
}

void PhysicsManager::ApplyDefaultMaterial()
{
    const PhysicMaterial* material = m_DefaultMaterial.Get();
    // The values are copied over entry 0, so colliders that use the default need no change of
    // index. With no material set, the entry returns to KitMaterial's own defaults.
    m_Kit->materials[kDefaultMaterialIndex] = material != nullptr ? material->GetKitDescription() : KitMaterial{};
}

btDiscreteDynamicsWorld* PhysicsManager::GetKitWorld() const
{
    return m_Kit != nullptr ? &m_Kit->world : nullptr;
}

void PhysicsManager::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // Loading changes only the field; SetGravity carries it to the world and the bodies.
    SetGravity(m_Gravity);
    ApplyKitSettings();
    // Only the manager that holds the slot resolves its default material.
    if (GetPhysicsManager() == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    m_Kit->world.setGravity(btVector3(gravity.x, gravity.y, gravity.z));
    // Bullet stores gravity in each body and its setGravity passes over sleeping ones, so every
    // body has its flag set again to the value it has, after the world holds the new vector.
    for (Rigidbody* body : Rigidbody::GetWorldBodies())
        body->SetUseGravity(body->GetUseGravity());
}

void PhysicsManager::SyncColliders()
{
    for (Collider* collider : Collider::GetWorldColliders())
        collider->SyncKitObject();
}

void PhysicsManager::OnFirstFixedStep()
{
    // Interpolate may have left bodies between two steps for display; the simulation has to go on
    // from where the last step really ended.
    for (Rigidbody* body : Rigidbody::GetWorldBodies())
        body->RestoreTruePose();
}

void PhysicsManager::OnFixedStep()
{
    const TimeManager* time = GetTimeManager();
    // Without a time manager the step is 0, which finds contacts but moves nothing.
    Simulate(time != nullptr ? time->GetFixedDeltaTime() : 0.0f);
}

void PhysicsManager::OnTimeStopped()
{
    // Contacts are still found and messages still sent while time stands still.
    Simulate(0.0f);
}

// Runs one step of deltaTime seconds and sends its messages. With 0, bodies are prepared and
// contacts found, but nothing is stepped, finished or written back.
void PhysicsManager::Simulate(float deltaTime)
{
    const std::vector<Rigidbody*> bodies = Rigidbody::GetWorldBodies();
    for (Rigidbody* body : bodies)
    {
        body->RememberPose();
        body->PrepareStep(deltaTime);
    }
    // Colliders take their present poses after the bodies are prepared and before the world looks
    // for contacts.
    SyncColliders();
    if (deltaTime > 0.0f)
    {
        // The world's solver serves every body at once, with as many iterations as its most demanding body asks.
        int iterations = 1;
        // Bodies that ask for 6 and 20 iterations make the whole world run 20; without bodies, the
        // manager's own count is used.
        for (const Rigidbody* body : bodies)
            iterations = std::max(iterations, body->GetSolverIterationCount());
        m_Kit->world.getSolverInfo().m_numIterations = bodies.empty() ? m_SolverIterationCount : iterations;
        // With 0 as the most substeps, Bullet advances by exactly deltaTime in one go, without
        // saving up time or splitting it.
        m_Kit->world.stepSimulation(deltaTime, 0, deltaTime);
        // Every body's move is clamped before the first one is finished, hence two loops instead
        // of one.
        for (Rigidbody* body : bodies)
            body->ClampSweptMove(m_Kit->world);
        for (Rigidbody* body : bodies)
            body->FinishStep(deltaTime, m_SleepVelocity, m_SleepAngularVelocity, m_MaxAngularVelocity);
        // Parents first, so that a child's pose is not moved again by its parent.
        std::vector<Rigidbody*> ordered = bodies;
        // The stable sort keeps bodies of equal depth in their list order, so the result is the
        // same from run to run.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->GetDepth() < b->GetDepth(); });
        for (Rigidbody* body : ordered)
            body->WriteBack();
        // Triggers on bodies follow them.
        SyncColliders();
    }
    else
    {
        m_Kit->world.performDiscreteCollisionDetection();
    }
    PhysicsPairs pairs = FindPairs();
    DeliverMessages(pairs);
    // Replaced only after delivery, which compares the new pairs with the old; done earlier, every
    // pair would read as staying and no exit would be sent.
    m_Pairs = std::move(pairs);
}

void PhysicsManager::OnAfterFixedSteps()
{
    const TimeManager* time = GetTimeManager();
    if (time == nullptr)
        return;
    const float elapsed = static_cast<float>(time->GetCurrentTime()) - static_cast<float>(time->GetFixedTime());
    const float fixedDelta = time->GetFixedDeltaTime();
    // The share of a step that has passed since the last one: 0.005 s into a step of 0.02 s gives
    // 0.25, and anything beyond a full step is held at 1. A step length of 0 also gives 1,
    // avoiding the division.
    const float factor = fixedDelta > 0.0f ? std::clamp(elapsed / fixedDelta, 0.0f, 1.0f) : 1.0f;
    for (Rigidbody* body : Rigidbody::GetWorldBodies())
        body->Interpolate(factor, elapsed);
}

// Gathers the touching collider pairs from the library's manifolds. A manifold joins two collision
// objects, and a body's compound shape can hold many colliders, so one manifold may feed several
// pairs.
PhysicsPairs PhysicsManager::FindPairs() const
{
    PhysicsPairs pairs;
    btDispatcher& dispatcher = *m_Kit->world.getDispatcher();
    for (int index = 0; index < dispatcher.getNumManifolds(); ++index)
    {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(index);
        const auto* object0 = manifold.getBody0();
        const auto* object1 = manifold.getBody1();
        const auto* owner0 = static_cast<const KitOwner*>(object0->getUserPointer());
        const auto* owner1 = static_cast<const KitOwner*>(object1->getUserPointer());
        if (owner0 == nullptr || owner1 == nullptr)
            continue;
        for (int point = 0; point < manifold.getNumContacts(); ++point)
        {
            const btManifoldPoint& contact = manifold.getContactPoint(point);
            // The library keeps points that are near but apart; only a distance of 0 or less is a
            // touch.
            if (contact.getDistance() > 0.0f)
                continue;
            Collider* collider0 = ShapeCollider(*owner0, contact.m_index0);
            Collider* collider1 = ShapeCollider(*owner1, contact.m_index1);
            if (collider0 == nullptr || collider1 == nullptr)
                continue;
            const bool trigger = collider0->GetIsTrigger() || collider1->GetIsTrigger();
            // The trigger goes first, so a trigger pair has the same key whichever way round the
            // manifold holds it.
            if (trigger && !collider0->GetIsTrigger())
                std::swap(collider0, collider1);
            const std::pair key{collider0->GetInstanceID(), collider1->GetInstanceID()};
            // Further points of a known pair add to its entry; the shared fields are filled only
            // by the first.
            auto [entry, isNew] = pairs.try_emplace(key);
            PhysicsPair& pair = entry->second;
            if (isNew)
            {
                pair.trigger = trigger;
                pair.record.collider0 = key.first;
                pair.record.collider1 = key.second;
                pair.record.rigidbody0 = IDOf(collider0->GetAttachedRigidbody());
                pair.record.rigidbody1 = IDOf(collider1->GetAttachedRigidbody());
                const Vector3f velocity0 = collider0->GetAttachedRigidbody()
                                               ? collider0->GetAttachedRigidbody()->GetVelocityBeforeStep()
                                               : Vector3f();
                const Vector3f velocity1 = collider1->GetAttachedRigidbody()
                                               ? collider1->GetAttachedRigidbody()->GetVelocityBeforeStep()
                                               : Vector3f();
                // Taken from the speeds before the step, because by now the solver has already
                // changed them through the impact. It is the first body's velocity as seen from
                // the second.
                pair.record.relativeVelocity = velocity0 - velocity1;
            }
            // A trigger pair keeps no points, as its messages carry only the other collider.
            if (!trigger)
            {
                // The kit's normal lies on its second object and points towards the first.
                pair.record.points.push_back(
                    {key.first, key.second, FromKit(contact.getPositionWorldOnB()), FromKit(contact.m_normalWorldOnB)});
            }
        }
    }
    return pairs;
}

// Lists everything to report first and sends afterwards, so that what a receiver does cannot
// change which messages go out. Broken joints follow once all contact messages are sent.
void PhysicsManager::DeliverMessages(const PhysicsPairs& pairs)
{
    // Records of what began, went on and ended, in the order of the pairs.
    struct Report
    {
        // Points into the new pairs or into m_Pairs, so neither may change until all reports are
        // sent.
        const PhysicsPair* pair;
        const MessageDefinition* message;
    };
    std::vector<Report> reports;
    for (const auto& [key, pair] : pairs)
    {
        // If A and B touched before and B and C touch now, B stays, C enters, and A exits through
        // the loop below.
        const bool wasTouching = m_Pairs.contains(key);
        if (pair.trigger)
            reports.push_back({&pair, wasTouching ? &Messages::kOnTriggerStay : &Messages::kOnTriggerEnter});
        else
            reports.push_back({&pair, wasTouching ? &Messages::kOnCollisionStay : &Messages::kOnCollisionEnter});
    }
    for (const auto& [key, pair] : m_Pairs)
    {
        if (!pairs.contains(key))
            reports.push_back({&pair, pair.trigger ? &Messages::kOnTriggerExit : &Messages::kOnCollisionExit});
    }

    // Receivers run in the middle of these loops, which hold plain pointers to colliders and
    // bodies; immediate destruction by a receiver would leave them dangling. The earlier state is
    // kept, as the ban may already have been on.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    for (const Report& report : reports)
    {
        const Collision& record = report.pair->record;
        if (report.pair->trigger)
        {
            // A collider destroyed since the step reads as gone and gets nothing.
            auto* a = ObjectCast<Collider>(InstanceIDToObject(record.collider0));
            auto* b = ObjectCast<Collider>(InstanceIDToObject(record.collider1));
            if (a == nullptr || b == nullptr || a->GetGameObject() == nullptr || b->GetGameObject() == nullptr)
                continue;
            // Stands for the body when there is one, else for the collider itself, so the sends
            // below need no separate cases.
            const Component* ra = a->GetAttachedRigidbody() ? static_cast<Component*>(a->GetAttachedRigidbody()) : a;
            const Component* rb = b->GetAttachedRigidbody() ? static_cast<Component*>(b->GetAttachedRigidbody()) : b;
            const MessageArgument argumentA = MessageArgument::FromObject(ClassID::Collider, a);
            const MessageArgument argumentB = MessageArgument::FromObject(ClassID::Collider, b);
            // Each side is told of the other's collider: a's object receives b, and b's side
            // receives a.
            a->GetGameObject()->SendMessageToComponents(*report.message, argumentB);
            if (rb->GetGameObject() != nullptr)
                rb->GetGameObject()->SendMessageToComponents(*report.message, argumentA);
            if (rb->GetGameObject() != b->GetGameObject() && b->GetIsTrigger() && b->GetGameObject() != nullptr)
                b->GetGameObject()->SendMessageToComponents(*report.message, argumentA);
            // A trigger on a child of a body has told the child already; the body's own object
            // hears too. The comparison keeps an object that holds both from being told twice.
            if (ra->GetGameObject() != a->GetGameObject() && ra->GetGameObject() != nullptr)
                ra->GetGameObject()->SendMessageToComponents(*report.message, argumentB);
            continue;
        }
        // One pass for each side of the contact, with flipped telling the receiver which side it
        // is.
        for (const bool flipped : {false, true})
        {
            // The body receives the message when the collider has one; a collider without a body
            // receives it itself.
            const InstanceID receiverID =
                flipped ? (record.rigidbody1 != kNoInstanceID ? record.rigidbody1 : record.collider1)
                        : (record.rigidbody0 != kNoInstanceID ? record.rigidbody0 : record.collider0);
            // Looked up by ID at each send, so a receiver that has gone is skipped while the other
            // side is still told.
            auto* receiver = ObjectCast<Component>(InstanceIDToObject(receiverID));
            if (receiver == nullptr || receiver->GetGameObject() == nullptr)
                continue;
            // Each receiver gets a copy of its own with its own flag. The argument points to this
            // local, so it is good only during the call.
            Collision shown = record;
            shown.flipped = flipped;
            receiver->GetGameObject()->SendMessageToComponents(
                *report.message, MessageArgument::FromRecord(MessageParameter::Collision, &shown));
        }
    }

    // Reports made while these messages run wait for the next delivery.
    std::vector<BrokenJoint> brokenJoints;
    brokenJoints.swap(m_BrokenJoints);
    for (const BrokenJoint& joint : brokenJoints)
    {
        auto* owner = ObjectCast<Component>(InstanceIDToObject(joint.owner));
        if (owner == nullptr)
            continue;
        // An inactive game object gets no message, but its joint is destroyed below all the same.
        if (GameObject* gameObject = owner->GetGameObject(); gameObject != nullptr && gameObject->IsActive())
            gameObject->SendMessageToComponents(Messages::kOnJointBreak, MessageArgument::FromFloat(joint.impulse));
        // The message's receiver may have destroyed it.
        owner = ObjectCast<Component>(InstanceIDToObject(joint.owner));
        if (owner != nullptr && owner->GetGameObject() != nullptr)
        {
            // The ban is lifted for this one destruction only and set again at once, since more
            // receivers follow.
            SetImmediateDestroyForbidden(false);
            DestroyObjectImmediate(owner);
            SetImmediateDestroyForbidden(true);
        }
    }
    // Returns to the state found on entry instead of simply allowing destruction.
    SetImmediateDestroyForbidden(wasForbidden);
}

void PhysicsManager::ReportJointBreak(float impulse, InstanceID owner)
{
    // Only noted here; the message and the destruction of the owner wait for DeliverMessages.
    m_BrokenJoints.push_back({impulse, owner});
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");
    transfer.Transfer(m_SleepVelocity, "m_SleepVelocity");
    transfer.Transfer(m_SleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(m_MaxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    // Read into a local so that the field only ever takes the clamped count: 0 becomes 1 and 250
    // becomes 100.
    int solverIterations = m_SolverIterationCount;
    transfer.Transfer(solverIterations, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    // Passes through a vector, so stored data may hold fewer or more rows than there are layers.
    std::vector<std::uint32_t> matrix(m_LayerCollisionMatrix.begin(), m_LayerCollisionMatrix.end());
    transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    if constexpr (TransferFunction::IsReading())
    {
        m_SolverIterationCount = std::clamp(solverIterations, 1, 100);
        SetLayerCollisionMatrix(matrix);
        // Gives the world the solver values just read; gravity and the default material follow in
        // OnLoaded.
        ApplyKitSettings();
    }
}

INSTANTIATE_OBJECT_TRANSFER(PhysicsManager);

// Fields not set here keep their values. Only the solver settings go to the world at once; gravity
// reaches it through SetGravity.
void PhysicsManager::ResetDefaults()
{
    m_Gravity = {0.0f, -9.81f, 0.0f};
    m_LayerCollisionMatrix.fill(kAllLayers);
    m_SolverIterationCount = 6;
    m_MinPenetrationForPenalty = 0.01f;
    ApplyKitSettings();
}

bool PhysicsManager::GetLayersCollide(int a, int b) const
{
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount)
        return false;
    // Only the row of the lower layer is read, so the order of the arguments does not matter:
    // layers 9 and 3 look at bit 9 of row 3.
    return (m_LayerCollisionMatrix[std::min(a, b)] >> std::max(a, b) & 1u) != 0;
}

void PhysicsManager::SetLayerCollisionMatrix(const std::vector<std::uint32_t>& matrix)
{
    // Filled first, so rows the data lacks collide with everything: given 8 rows, those are copied
    // and the rest stay open. Rows beyond kLayerCount are dropped.
    m_LayerCollisionMatrix.fill(kAllLayers);
    std::copy_n(matrix.begin(), std::min<std::size_t>(matrix.size(), kLayerCount), m_LayerCollisionMatrix.begin());
}

// Null while no manager holds the slot, which callers have to check.
PhysicsManager* GetPhysicsManager()
{
    return GetManagerSlot<PhysicsManager>(ManagerSlot::PhysicsManager);
}

void RegisterPhysicsClasses()
{
    // Comes before the registrations, since memory the library takes must go back to the allocator
    // it came from.
    InstallKitAllocator();
    RegisterObjectClass<Collider>({.initialize = Collider::InitializeClass});
    RegisterObjectClass<BoxCollider>();
    RegisterObjectClass<Rigidbody>({.initialize = Rigidbody::InitializeClass});
    RegisterObjectClass<PhysicMaterial>();
    // Older settings spelled the field so.
    TransferNameConversions::Get().RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // Meshes made from here on keep their collision data beside their render data.
    RegisterObjectClass<PhysicsManager>({.initialize =
                                             [] {
                                                 // The raycaster is a function's static object, so
                                                 // the pointer stays good across managers and worlds.
                                                 SetRaycastInterface(&GetKitRaycast());
                                                 SetMeshCollisionFactory([]() -> std::unique_ptr<MeshCollision> {
                                                     return std::make_unique<CollisionMeshData>();
                                                 });
                                             },
                                         .cleanUp =
                                             [] {
                                                 // Withdraws both hooks that initialisation set.
                                                 SetRaycastInterface(nullptr);
                                                 SetMeshCollisionFactory(nullptr);
                                             }});
}
