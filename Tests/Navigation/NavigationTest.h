// The fixture of the navigation tests: the physics and navigation classes, the project's area layers, a scene of box
// colliders made into a navigation mesh, and agents on it moved by real frames of the player loop.
#pragma once

#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/PathName.h"
#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshBuilder.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshManager.h"
#include "Navigation/NavMeshSettings.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transform.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsManager.h"
#include "Player/PlayerLoop.h"
#include "Tests/Support/GameManagersTest.h"
#include "Tests/Support/TemporaryFolder.h"

#include <functional>
#include <memory>
#include <optional>

class NavigationTest : public GameManagersTest
{
protected:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    void RegisterTestClasses() override
    {
        RegisterPhysicsClasses();
        RegisterNavigationClasses();
    }

    void SetUp() override
    {
        GameManagersTest::SetUp();
        // The player loop looks for loaded objects to integrate.
        SetBaseFolder(m_Folder.Path());
        m_PersistentManager.emplace();
        auto* physics = static_cast<PhysicsManager*>(CreateObjectFromClassID(ClassID::PhysicsManager));
        physics->ResetDefaults();
        SetManagerInContext(ManagerSlot::PhysicsManager, physics);
        m_Layers = static_cast<NavMeshLayers*>(CreateObjectFromClassID(ClassID::NavMeshLayers));
        SetManagerInContext(ManagerSlot::NavMeshLayers, m_Layers);
        RunOpeningFrames();
    }

    void TearDown() override
    {
        m_Agents.clear();
        if (NavMeshManager* manager = GetNavMeshManagerInstance())
            manager->LoadData(nullptr);
        DestroyPreloadManager();
        m_PersistentManager.reset();
        SetBaseFolder("");
        GameManagersTest::TearDown();
    }

    // A box collider in the scene, which the mesh is made from.
    void AddBox(Vector3f center, Vector3f size, int area = 0)
    {
        GameObject& gameObject = CreateGameObjectWithTransform("Box");
        gameObject.GetTransform()->SetPosition(center);
        auto* box = static_cast<BoxCollider*>(AddComponent(gameObject, ClassID::BoxCollider));
        box->SetSize(size);
        m_Builder.AddBoxCollider(*box, area);
    }

    // Ground 20 across whose top is at height 0.
    void AddGround() { AddBox({0.0f, -0.1f, 0.0f}, {20.0f, 0.2f, 20.0f}); }

    bool BuildAndLoad(NavMeshBuildSettings settings = {})
    {
        m_Data = m_Builder.Build(settings);
        if (!m_Data)
            return false;
        GetNavMeshManagerInstance()->LoadData(&*m_Data);
        return GetNavMeshManagerInstance()->GetNavMeshQuery() != nullptr;
    }

    NavMeshAgent& AddAgent(Vector3f position, const std::function<void(NavMeshAgent&)>& configure = {})
    {
        GameObject& gameObject = CreateGameObjectWithTransform("Agent");
        gameObject.GetTransform()->SetPosition(position);
        auto agent = std::make_unique<NavMeshAgent>(*gameObject.GetTransform());
        // Settings take effect when the agent joins the crowd again.
        if (configure)
        {
            agent->RemoveAgent();
            configure(*agent);
            agent->CreateAgent();
        }
        m_Agents.push_back(std::move(agent));
        m_AgentTransforms.push_back(gameObject.GetTransform());
        return *m_Agents.back();
    }

    void Frame()
    {
        AdvanceClock(kFrameSeconds);
        PlayerLoop();
    }

    // Runs frames until `done` holds or the limit is reached; answers whether it held.
    bool FramesUntil(int limit, const std::function<bool()>& done, const std::function<void()>& each = {})
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            Frame();
            if (each)
                each();
            if (done())
                return true;
        }
        return false;
    }

    static Vector3f PositionOf(const NavMeshAgent& agent) { return agent.GetPosition(); }

    TemporaryFolder m_Folder;
    std::optional<PathNamePersistentManager> m_PersistentManager;
    NavMeshLayers* m_Layers = nullptr;
    NavMeshBuilder m_Builder;
    std::optional<NavMeshData> m_Data;
    std::vector<std::unique_ptr<NavMeshAgent>> m_Agents;
    std::vector<Transform*> m_AgentTransforms;
};
