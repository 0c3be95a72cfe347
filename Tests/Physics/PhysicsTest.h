// The fixture of the physics tests: a physics manager in its slot, game objects with box colliders and rigidbodies,
// a way to the simulation's own bodies, and a recorder component that writes down the physics messages its game object
// receives ("OnTriggerEnter Box").
#pragma once

#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transform.h"
#include "Physics/BoxCollider.h"
#include "Physics/Collision.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Tests/Support/GameManagersTest.h"

#include <btBulletDynamicsCommon.h>

#include <string>
#include <vector>

class MessageRecorder : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(MessageRecorder, Component, ClassID{210}, false)

public:
    explicit MessageRecorder(MemoryLabel label) : Super(label) {}

    static void InitializeClass()
    {
        const MessageReceiver receive = [](Object& self, MessageID message, const MessageArgument& argument) {
            auto& recorder = static_cast<MessageRecorder&>(self);
            std::string entry = GetMessageHandler().MessageIDToName(message);
            if (recorder.shared != nullptr && argument.type != MessageParameter::Vector3)
                recorder.shared->push_back(entry + " to " + recorder.GetGameObject()->GetName());
            if (argument.type == MessageParameter::Collision)
            {
                recorder.collisions.push_back(*argument.AsRecord<Collision>());
            }
            else if (argument.type == MessageParameter::Vector3)
            {
                // Kept apart: every written step brings one.
                recorder.velocities.push_back(*argument.AsRecord<Vector3f>());
                return;
            }
            else if (argument.type == MessageParameter::Float)
            {
                entry += " " + std::to_string(argument.AsFloat());
            }
            else if (Object* other = argument.AsObject())
            {
                entry += std::string(" ") + other->GetName();
            }
            recorder.journal.push_back(entry);
        };
        for (const MessageDefinition* message :
             {&Messages::kOnTriggerEnter, &Messages::kOnTriggerStay, &Messages::kOnTriggerExit,
              &Messages::kOnCollisionEnter, &Messages::kOnCollisionStay, &Messages::kOnCollisionExit,
              &Messages::kOnJointBreak, &Messages::kOnControllerColliderHit, &Messages::kOnDidVelocityChange})
            GetMessageHandler().RegisterReceiver(kClassID, *message, receive);
    }

    // The journal without repeats of the same entry in a row.
    std::vector<std::string> Distinct() const
    {
        std::vector<std::string> distinct;
        for (const std::string& entry : journal)
        {
            if (distinct.empty() || distinct.back() != entry)
                distinct.push_back(entry);
        }
        return distinct;
    }

    std::vector<std::string> journal;
    // When set, every recorder's messages also go here in the order they came, with the receiver's name.
    std::vector<std::string>* shared = nullptr;
    std::vector<Collision> collisions;
    std::vector<Vector3f> velocities;
};

class PhysicsTest : public GameManagersTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterPhysicsClasses();
        RegisterObjectClass<MessageRecorder>({.initialize = MessageRecorder::InitializeClass});
    }

    void SetUp() override
    {
        GameManagersTest::SetUp();
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(ClassID::PhysicsManager));
        m_Manager->ResetDefaults();
        SetManagerInContext(ManagerSlot::PhysicsManager, m_Manager);
    }

    BoxCollider& MakeBox(const char* name, Vector3f position, Vector3f size)
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        gameObject.GetTransform()->SetPosition(position);
        auto* box = static_cast<BoxCollider*>(AddComponent(gameObject, ClassID::BoxCollider));
        box->SetSize(size);
        return *box;
    }

    // A unit cube with a rigidbody.
    Rigidbody& MakeBody(const char* name, Vector3f position)
    {
        BoxCollider& box = MakeBox(name, position, Vector3f::kOne);
        return *static_cast<Rigidbody*>(AddComponent(*box.GetGameObject(), ClassID::Rigidbody));
    }

    static MessageRecorder& Record(const Component& component)
    {
        return *static_cast<MessageRecorder*>(AddComponent(*component.GetGameObject(), ClassID{210}));
    }

    static Vector3f PositionOf(const Component& component)
    {
        return component.GetGameObject()->GetTransform()->GetPosition();
    }

    // The simulation's own body of a rigidbody in the world, for what the engine gives no way to set or read.
    btRigidBody* KitBodyOf(const Rigidbody& rigidbody) const
    {
        const btCollisionObjectArray& objects = m_Manager->GetKitWorld()->getCollisionObjectArray();
        for (int index = 0; index < objects.size(); ++index)
        {
            const auto* owner = static_cast<const KitOwner*>(objects[index]->getUserPointer());
            if (owner != nullptr && owner->body == &rigidbody && owner->collider == nullptr)
                return btRigidBody::upcast(objects[index]);
        }
        return nullptr;
    }

    void Steps(int count, float deltaTime = 0.02f)
    {
        for (int step = 0; step < count; ++step)
            m_Manager->Simulate(deltaTime);
    }

    PhysicsManager* m_Manager = nullptr;
};
