#include "Tests/Navigation/NavigationTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using testing::ElementsAre;

namespace
{
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float Distance2D(Vector3f a, Vector3f b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool IsFinite(Vector3f point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}
} // namespace

TEST_F(NavigationTest, AnAgentWalksRoundABoxAndItsRemainingDistanceShrinks)
{
    AddGround();
    AddBox({0.0f, 1.5f, 0.0f}, {2.0f, 3.0f, 6.0f});
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.IsInCrowd());
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    Frame();
    const float first = agent.GetRemainingDistance();
    // Round the box is longer than the straight 10.
    EXPECT_GT(first, 11.0f);
    EXPECT_LT(first, 16.0f);

    float widest = 0.0f;
    bool entered = false;
    std::vector<float> remaining{first};
    const bool arrived = FramesUntil(
        300,
        [&] {
            return Distance2D(PositionOf(agent), {5.0f, 0.0f, 0.0f}) < 0.1f;
        },
        [&] {
            const Vector3f at = PositionOf(agent);
            widest = std::max(widest, std::fabs(at.z));
            entered = entered || (std::fabs(at.x) < 1.0f && std::fabs(at.z) < 3.0f);
            remaining.push_back(agent.GetRemainingDistance());
        });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(entered);
    EXPECT_GT(widest, 3.0f);
    // Measured once a second, the distance only falls.
    for (std::size_t frame = 30; frame < remaining.size(); frame += 30)
        EXPECT_LT(remaining[frame], remaining[frame - 30]) << "frame " << frame;
    EXPECT_LT(remaining.back(), 0.2f);
    // The transform stands where the crowd agent does.
    EXPECT_LT(Distance2D(m_AgentTransforms.back()->GetPosition(), PositionOf(agent)), 1e-4f);
}

// Area 3 is a strip across the way; area 4 a detour round its end. Each agent keeps the costs it joined with.
TEST_F(NavigationTest, AgentsHonourTheirAreaCostsAndMasks)
{
    AddBox({0.0f, -0.1f, 3.0f}, {16.0f, 0.2f, 10.0f});
    AddBox({0.0f, -0.1f, -5.0f}, {16.0f, 0.2f, 6.0f}, 4);
    AddBox({0.0f, -0.05f, 3.0f}, {2.0f, 0.2f, 10.0f}, 3);
    ASSERT_TRUE(BuildAndLoad());

    NavMeshAgent& plain = AddAgent({-6.0f, 0.0f, 7.0f});
    m_Layers->SetLayerCost(3, 50.0f);
    NavMeshAgent& detouring = AddAgent({-6.0f, 0.0f, 2.0f});
    NavMeshAgent& forbidden =
        AddAgent({-6.0f, 0.0f, 4.0f}, [](NavMeshAgent& agent) { agent.SetWalkableMask(~(1u << 4)); });
    for (auto [agent, z] : {std::pair{&plain, 7.0f}, {&detouring, 2.0f}, {&forbidden, 4.0f}})
    {
        ASSERT_TRUE(agent->IsInCrowd());
        ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, z}));
    }
    float plainLowest = 10.0f;
    float detouringLowest = 10.0f;
    float forbiddenLowest = 10.0f;
    FramesUntil(
        400,
        [&] {
            return Distance2D(PositionOf(detouring), {6.0f, 0.0f, 2.0f}) < 0.2f &&
                   Distance2D(PositionOf(forbidden), {6.0f, 0.0f, 4.0f}) < 0.2f;
        },
        [&] {
            plainLowest = std::min(plainLowest, PositionOf(plain).z);
            detouringLowest = std::min(detouringLowest, PositionOf(detouring).z);
            forbiddenLowest = std::min(forbiddenLowest, PositionOf(forbidden).z);
        });
    EXPECT_GT(plainLowest, 5.0f);
    EXPECT_LT(detouringLowest, -2.0f);
    EXPECT_GT(forbiddenLowest, -2.0f);
    for (auto [agent, z] : {std::pair{&plain, 7.0f}, {&detouring, 2.0f}, {&forbidden, 4.0f}})
        EXPECT_LT(Distance2D(PositionOf(*agent), {6.0f, 0.0f, z}), 0.2f);
}

TEST_F(NavigationTest, StoppingHaltsAnAgentOnItsPathAndResumingGoesOn)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent = AddAgent({-8.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    FramesUntil(30, [] { return false; });
    agent.Stop(false);
    FramesUntil(30, [] { return false; });
    const Vector3f halted = PositionOf(agent);
    FramesUntil(30, [] { return false; });
    EXPECT_LT(Distance2D(PositionOf(agent), halted), 1e-3f);
    EXPECT_NE(agent.GetState() & NavMeshAgent::kStopped, 0);
    EXPECT_GT(agent.GetRemainingDistance(), 5.0f);

    agent.Resume();
    EXPECT_TRUE(FramesUntil(300, [&] { return Distance2D(PositionOf(agent), {8.0f, 0.0f, 0.0f}) < 0.1f; }));
}

// Both start facing +z and are stopped while they turn toward +x: the one stopped with its updates keeps its
// heading as it slows down, the other goes on turning until it stands.
TEST_F(NavigationTest, AnAgentStoppedWithItsUpdatesTurnsNoFurther)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& frozen = AddAgent({-8.0f, 0.0f, -3.0f});
    NavMeshAgent& turning = AddAgent({-8.0f, 0.0f, 3.0f});
    ASSERT_TRUE(frozen.SetDestination({8.0f, 0.0f, -3.0f}));
    ASSERT_TRUE(turning.SetDestination({8.0f, 0.0f, 3.0f}));
    const auto forward = [&](std::size_t agent) {
        return RotateVector(m_AgentTransforms[agent]->GetRotation(), {0.0f, 0.0f, 1.0f});
    };
    FramesUntil(4, [] { return false; });
    frozen.Stop(true);
    turning.Stop(false);
    const Vector3f frozenAtStop = forward(0);
    const Vector3f turningAtStop = forward(1);
    ASSERT_GT(frozenAtStop.z, 0.5f);

    FramesUntil(30, [] { return false; });
    EXPECT_LT(Distance2D(forward(0), frozenAtStop), 1e-6f);
    EXPECT_GT(Distance2D(forward(1), turningAtStop), 0.01f);
    // Going on again gives the heading back to the crowd.
    frozen.Resume();
    Frame();
    EXPECT_EQ(frozen.GetState() & NavMeshAgent::kStoppedUpdates, 0);
}

// The stopping distance counts while the path still has polygons to cross: here the goal lies on a small patch of
// its own area, so the path has two until the last metre. On the goal's own polygon the agent walks to the end.
TEST_F(NavigationTest, AnAgentHaltsWithinItsStoppingDistance)
{
    AddGround();
    AddBox({7.5f, -0.05f, 0.0f}, {1.0f, 0.2f, 1.0f}, 4);
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent =
        AddAgent({-8.0f, 0.0f, 0.0f}, [](NavMeshAgent& configured) { configured.SetStoppingDistance(3.0f); });
    ASSERT_TRUE(agent.SetDestination({7.8f, 0.0f, 0.0f}));
    FramesUntil(300, [] { return false; });
    const float remaining = agent.GetRemainingDistance();
    EXPECT_LT(remaining, 3.0f);
    EXPECT_GT(remaining, 2.0f);
    EXPECT_NE(agent.GetState() & NavMeshAgent::kWithinStoppingDistance, 0);
    EXPECT_LT(Distance2D(agent.GetVelocity(), {}), 0.01f);
}

TEST_F(NavigationTest, AnAgentWalksWithItsBaseOffsetAboveTheMesh)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent =
        AddAgent({-5.0f, 1.5f, 0.0f}, [](NavMeshAgent& configured) { configured.SetBaseOffset(1.5f); });
    ASSERT_TRUE(agent.IsInCrowd());
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(FramesUntil(300, [&] { return Distance2D(PositionOf(agent), {5.0f, 0.0f, 0.0f}) < 0.1f; }));
    // The agent walks on the mesh; its transform rides the offset above it.
    EXPECT_LT(PositionOf(agent).y, 0.2f);
    EXPECT_NEAR(m_AgentTransforms.back()->GetPosition().y, PositionOf(agent).y + 1.5f, 1e-4f);
}

TEST_F(NavigationTest, TheCrowdGrowsAndKeepsItsAgentsWalking)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    std::vector<NavMeshAgent*> agents;
    for (int index = 0; index < 6; ++index)
    {
        NavMeshAgent& agent = AddAgent({-8.0f, 0.0f, -7.5f + 3.0f * static_cast<float>(index)});
        ASSERT_TRUE(agent.IsInCrowd());
        ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, -7.5f + 3.0f * static_cast<float>(index)}));
        agents.push_back(&agent);
        Frame();
    }
    EXPECT_TRUE(FramesUntil(400, [&] {
        return std::all_of(agents.begin(), agents.end(),
                           [](const NavMeshAgent* agent) { return std::fabs(agent->GetPosition().x - 8.0f) < 0.2f; });
    }));
}

TEST_F(NavigationTest, AHeightMeshPutsAgentsOnTheDetailedSurface)
{
    AddGround();
    // A ramp rising 1 over 8.
    m_Builder.AddTriangle({-4.0f, 0.01f, -2.0f}, {4.0f, 1.0f, -2.0f}, {4.0f, 1.0f, 2.0f}, 0);
    m_Builder.AddTriangle({-4.0f, 0.01f, -2.0f}, {4.0f, 1.0f, 2.0f}, {-4.0f, 0.01f, 2.0f}, 0);
    ASSERT_TRUE(BuildAndLoad({.heightMesh = true}));
    const HeightMeshQuery* query = GetNavMeshManagerInstance()->GetHeightQuery();
    ASSERT_NE(query, nullptr);
    // Heights are looked for from a little above the agent: the mesh's climb of 0.4, and 5 % more.
    EXPECT_NEAR(query->GetVerticalOffset(), 0.42f, 1e-5f);
    NavMeshAgent& agent = AddAgent({-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({3.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(FramesUntil(300, [&] { return Distance2D(PositionOf(agent), {3.0f, 0.0f, 0.0f}) < 0.1f; }));
    // 7/8 up the ramp; the detail mesh is within a cell height of the real surface.
    EXPECT_NEAR(PositionOf(agent).y, 0.01f + 0.99f * 7.0f / 8.0f, 0.1f);
    float height = 0.0f;
    const float beside[3] = {-6.0f, 5.0f, 0.0f};
    EXPECT_EQ(query->GetHeight(0, beside, &height), HeightMeshQuery::kFailure);
    EXPECT_EQ(height, 5.0f);
}

TEST_F(NavigationTest, AnAgentTurnsTheShortWayToItsHeading)
{
    // From 170 degrees toward 190 it passes 180, never back through 0.
    const float turned =
        TurnYawToward(170.0f * kDegrees, 190.0f * kDegrees - 2.0f * std::numbers::pi_v<float>, 15.0f * kDegrees);
    EXPECT_NEAR(turned, 185.0f * kDegrees, 1e-4f);
    // And the other way round, from -170 toward 170: through -180.
    EXPECT_NEAR(TurnYawToward(-170.0f * kDegrees, 170.0f * kDegrees, 15.0f * kDegrees), -185.0f * kDegrees, 1e-4f);
    EXPECT_NEAR(TurnYawToward(10.0f * kDegrees, -10.0f * kDegrees, 1.0f), -10.0f * kDegrees, 1e-5f);

    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent = AddAgent({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    FramesUntil(90, [] { return false; });
    // Walking along +x, it faces +x.
    const Vector3f forward = RotateVector(m_AgentTransforms.back()->GetRotation(), {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(forward.x, 1.0f, 0.02f);

    // An agent placed already facing its way starts turning from its own heading, so it does not swing round.
    NavMeshAgent& facing =
        AddAgent({0.0f, 0.0f, 4.0f}, [](NavMeshAgent& configured) { configured.SetAngularSpeed(30.0f); });
    facing.RemoveAgent();
    m_AgentTransforms.back()->SetRotation(AxisAngleToQuaternion({0.0f, 1.0f, 0.0f}, 90.0f * kDegrees));
    facing.CreateAgent();
    ASSERT_TRUE(facing.SetDestination({8.0f, 0.0f, 4.0f}));
    FramesUntil(5, [] { return false; });
    const Vector3f facingForward = RotateVector(m_AgentTransforms.back()->GetRotation(), {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(facingForward.x, 1.0f, 0.02f);
}

TEST_F(NavigationTest, TheLayersStartAsANewProjectsAndRefuseOtherIndices)
{
    EXPECT_EQ(m_Layers->GetLayer(0).name, "Default");
    EXPECT_EQ(m_Layers->GetLayer(1).name, "Not Walkable");
    EXPECT_EQ(m_Layers->GetLayer(2).name, "Jump");
    EXPECT_EQ(m_Layers->GetLayerCost(2), 2.0f);
    for (int index : {0, 1, 3, 31})
        EXPECT_EQ(m_Layers->GetLayerCost(index), 1.0f);
    EXPECT_EQ(m_Layers->GetLayer(5).name, "");
    LogCapture log;
    EXPECT_EQ(m_Layers->GetLayerCost(32), 0.0f);
    EXPECT_EQ(m_Layers->GetLayerCost(-1), 0.0f);
    EXPECT_THAT(log.Errors(), ElementsAre("Index out of bounds", "Index out of bounds"));
}

TEST_F(NavigationTest, BadGeometryMakesNoMesh)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void(NavMeshBuilder&)> add;
    };
    const Case cases[] = {
        {"nothing", [](NavMeshBuilder&) {}},
        {"a line",
         [](NavMeshBuilder& builder) {
             builder.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0);
         }},
        {"a point",
         [](NavMeshBuilder& builder) {
             builder.AddBox({0, 0, 0}, {0, 0, 0}, 0);
         }},
        {"a wall",
         [](NavMeshBuilder& builder) {
             builder.AddTriangle({0, 0, 0}, {0, 5, 0}, {5, 0, 0}, 0);
         }},
        {"not walkable",
         [](NavMeshBuilder& builder) {
             builder.AddBox({0, -0.1f, 0}, {20, 0.2f, 20}, 1);
         }},
        {"not a number",
         [nan](NavMeshBuilder& builder) {
             builder.AddBox({nan, 0, 0}, {20, 0.2f, 20}, 0);
         }},
        {"too big",
         [](NavMeshBuilder& builder) {
             builder.AddBox({0, 0, 0}, {1e7f, 0.2f, 1e7f}, 0);
         }},
    };
    for (const Case& test : cases)
    {
        NavMeshBuilder builder;
        test.add(builder);
        EXPECT_FALSE(builder.Build({})) << test.what;
    }
    NavMeshBuilder ground;
    ground.AddBox({0, -0.1f, 0}, {20, 0.2f, 20}, 0);
    EXPECT_FALSE(ground.Build({.cellSize = 0.0f}));
    EXPECT_FALSE(ground.Build({.agentHeight = nan}));
    EXPECT_TRUE(ground.Build({}));
}

TEST_F(NavigationTest, BadMeshDataLoadsNothingAndAgentsSayWhy)
{
    NavMeshManager& manager = *GetNavMeshManagerInstance();
    LogCapture log;
    NavMeshData garbage;
    garbage.meshData.assign(200, 0xab);
    manager.LoadData(&garbage);
    NavMeshData truncated;
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    truncated.meshData.assign(m_Data->meshData.begin(), m_Data->meshData.begin() + 120);
    manager.LoadData(nullptr);
    manager.LoadData(&truncated);
    EXPECT_EQ(manager.GetNavMeshQuery(), nullptr);

    NavMeshAgent& agent = AddAgent({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(agent.IsInCrowd());
    EXPECT_FALSE(agent.SetDestination({1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(agent.GetRemainingDistance(), std::numeric_limits<float>::infinity());
    Frame();
    EXPECT_TRUE(log.Contains("Failed to create agent because there is no valid NavMesh"));
    EXPECT_THAT(
        log.Errors(),
        testing::IsSupersetOf(
            {"The navigation mesh data could not be loaded",
             "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
             "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh."}));

    // Loading the mesh again takes the registered agent into the crowd.
    manager.LoadData(&*m_Data);
    EXPECT_TRUE(agent.IsInCrowd());
}

TEST_F(NavigationTest, AgentsOffTheMeshOrSentNowhereStayFinite)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    LogCapture log;
    NavMeshAgent& far = AddAgent({100.0f, 0.0f, 0.0f});
    NavMeshAgent& lost = AddAgent({nan, 0.0f, 0.0f});
    EXPECT_FALSE(far.IsInCrowd());
    EXPECT_FALSE(lost.IsInCrowd());
    EXPECT_THAT(log.Warnings(), ElementsAre("Failed to create agent because it is not close enough to the NavMesh",
                                            "Failed to create agent because it is not close enough to the NavMesh"));

    NavMeshAgent& agent = AddAgent({0.0f, 0.0f, 0.0f}, [](NavMeshAgent& configured) {
        configured.SetSpeed(3.5f);
        configured.SetStoppingDistance(-1.0f);
    });
    ASSERT_TRUE(agent.IsInCrowd());
    for (const Vector3f target :
         {Vector3f(nan, 0.0f, 0.0f), Vector3f(0.0f, infinity, 0.0f), Vector3f(100.0f, 0.0f, 100.0f)})
        EXPECT_FALSE(agent.SetDestination(target));
    FramesUntil(10, [] { return false; });
    EXPECT_TRUE(IsFinite(PositionOf(agent)));
    EXPECT_TRUE(IsFinite(m_AgentTransforms.back()->GetPosition()));
    EXPECT_TRUE(std::isfinite(agent.GetRemainingDistance()));

    // A zero scale still gives the crowd a radius and a height.
    NavMeshAgent& flat = AddAgent({2.0f, 0.0f, 2.0f});
    flat.RemoveAgent();
    m_AgentTransforms.back()->SetLocalScale(Vector3f(0.0f, 0.0f, 0.0f));
    flat.CreateAgent();
    ASSERT_TRUE(flat.IsInCrowd());
    const NavMeshAgentParams* params = GetNavMeshManagerInstance()->GetCrowd()->GetAgentParams(flat.GetCrowdIndex());
    EXPECT_EQ(params->radius, 0.00001f);
    EXPECT_EQ(params->height, 0.00001f);
}

// What the crowd is given for an agent: its size by the transform's scale, the priority turned round, the update flags
// its settings ask for and the project's area costs.
TEST_F(NavigationTest, TheCrowdTakesTheAgentsScaledSizePriorityFlagsAndAreaCosts)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    m_Layers->SetLayerCost(5, 7.5f);
    NavMeshAgent& agent = AddAgent({2.0f, 0.0f, 2.0f});
    agent.RemoveAgent();
    m_AgentTransforms.back()->SetLocalScale(Vector3f(-0.5f, 3.0f, -4.0f));
    agent.SetRadius(0.5f);
    agent.SetHeight(2.0f);
    agent.SetAvoidancePriority(30);
    agent.SetObstacleAvoidanceType(2);
    agent.SetOptionFlags(true, false);
    agent.CreateAgent();
    ASSERT_TRUE(agent.IsInCrowd());
    const NavMeshAgentParams* params = GetNavMeshManagerInstance()->GetCrowd()->GetAgentParams(agent.GetCrowdIndex());
    EXPECT_FLOAT_EQ(params->radius, 2.0f);
    EXPECT_FLOAT_EQ(params->height, 6.0f);
    EXPECT_EQ(params->priority, 69);
    EXPECT_EQ(params->obstacleAvoidanceType, 2);
    EXPECT_EQ(params->updateFlags, 28 | 2 | 0x20);
    EXPECT_FLOAT_EQ(params->areaCosts[2], 2.0f);
    EXPECT_FLOAT_EQ(params->areaCosts[5], 7.5f);
    // The wider of x and z, whichever it is.
    agent.RemoveAgent();
    m_AgentTransforms.back()->SetLocalScale(Vector3f(4.0f, 1.0f, -0.5f));
    agent.CreateAgent();
    EXPECT_FLOAT_EQ(GetNavMeshManagerInstance()->GetCrowd()->GetAgentParams(agent.GetCrowdIndex())->radius, 2.0f);

    agent.RemoveAgent();
    agent.SetObstacleAvoidanceType(0);
    agent.SetOptionFlags(false, true);
    agent.CreateAgent();
    params = GetNavMeshManagerInstance()->GetCrowd()->GetAgentParams(agent.GetCrowdIndex());
    EXPECT_EQ(params->updateFlags, 28 | 0x40);

    // Avoidance types 1 to 4 sample ever finer than type 0, and are otherwise the same.
    const NavMeshCrowd& crowd = *GetNavMeshManagerInstance()->GetCrowd();
    const dtObstacleAvoidanceParams& base = *crowd.GetObstacleAvoidanceParams(0);
    const int refinements[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int type = 1; type <= 4; ++type)
    {
        const dtObstacleAvoidanceParams& refined = *crowd.GetObstacleAvoidanceParams(type);
        const int* expected = refinements[type - 1];
        EXPECT_EQ((std::array<int, 3>{refined.adaptiveDivs, refined.adaptiveRings, refined.adaptiveDepth}),
                  (std::array<int, 3>{expected[0], expected[1], expected[2]}))
            << type;
        EXPECT_EQ(refined.velBias, base.velBias) << type;
        EXPECT_EQ(refined.weightToi, base.weightToi) << type;
    }
}

// Two agents walk at each other along one line: each steps aside, and the less important one steps further.
TEST_F(NavigationTest, AgentsAvoidEachOtherAndTheLessImportantGivesWay)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& first = AddAgent({-6.0f, 0.0f, 0.0f}, [](NavMeshAgent& agent) { agent.SetAvoidancePriority(0); });
    NavMeshAgent& second = AddAgent({6.0f, 0.0f, 0.0f}, [](NavMeshAgent& agent) { agent.SetAvoidancePriority(99); });
    ASSERT_TRUE(first.SetDestination({6.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(second.SetDestination({-6.0f, 0.0f, 0.0f}));
    float closest = 100.0f;
    float firstAside = 0.0f;
    float secondAside = 0.0f;
    const bool arrived = FramesUntil(
        400,
        [&] {
            return Distance2D(PositionOf(first), {6.0f, 0.0f, 0.0f}) < 0.2f &&
                   Distance2D(PositionOf(second), {-6.0f, 0.0f, 0.0f}) < 0.2f;
        },
        [&] {
            closest = std::min(closest, Distance2D(PositionOf(first), PositionOf(second)));
            firstAside = std::max(firstAside, std::fabs(PositionOf(first).z));
            secondAside = std::max(secondAside, std::fabs(PositionOf(second).z));
        });
    EXPECT_TRUE(arrived);
    EXPECT_GT(closest, 0.9f);
    // Equal priorities step aside equally.
    EXPECT_GT(secondAside, 1.5f * firstAside);
}

// The frame loop reaches the crowd through the process's slot, which holds the manager only while it lives.
TEST_F(NavigationTest, TheProcessSlotHoldsTheManagerOnlyWhileItLives)
{
    EXPECT_EQ(GetNavMeshManager(), GetNavMeshManagerInstance());
    ASSERT_NE(GetNavMeshManager(), nullptr);
    NavMeshSettings::CleanupClass();
    EXPECT_EQ(GetNavMeshManager(), nullptr);
    NavMeshSettings::InitializeClass();
    EXPECT_NE(GetNavMeshManager(), nullptr);
}

// An agent joins the crowd at its foot, the base offset below its transform along the transform's own down, and
// holds that place as its destination until it is given one.
TEST_F(NavigationTest, AnAgentJoinsAtItsFootAndHoldsItsPlace)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent =
        AddAgent({0.0f, 0.0f, 0.0f}, [](NavMeshAgent& configured) { configured.SetBaseOffset(3.0f); });
    // Lying on its side: its down points along +x.
    agent.RemoveAgent();
    m_AgentTransforms.back()->SetRotation(AxisAngleToQuaternion({0.0f, 0.0f, 1.0f}, 90.0f * kDegrees));
    agent.CreateAgent();
    ASSERT_TRUE(agent.IsInCrowd());
    EXPECT_NEAR(PositionOf(agent).x, 3.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(agent).z, 0.0f, 1e-3f);
    EXPECT_LT(Distance2D(agent.GetDestination(), PositionOf(agent)), 1e-4f);
    EXPECT_NEAR(agent.GetDestination().y, PositionOf(agent).y, 1e-4f);
}

// A destination is the nearest point of the mesh, looked for as far as ten agent radii of the mesh, and setting one
// takes a stopped agent on its way.
TEST_F(NavigationTest, ADestinationIsTheNearestPointOfTheMeshAndSetsAStoppedAgentGoing)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent = AddAgent({-8.0f, 0.0f, 0.0f});
    agent.Stop(false);
    ASSERT_NE(agent.GetState() & NavMeshAgent::kStopped, 0);
    ASSERT_TRUE(agent.SetDestination({4.0f, 0.8f, 1.0f}));
    EXPECT_EQ(agent.GetState() & NavMeshAgent::kStopped, 0);
    EXPECT_NEAR(agent.GetDestination().x, 4.0f, 1e-3f);
    EXPECT_NEAR(agent.GetDestination().z, 1.0f, 1e-3f);
    EXPECT_LT(std::fabs(agent.GetDestination().y), 0.2f);
    EXPECT_TRUE(FramesUntil(200, [&] { return Distance2D(PositionOf(agent), {4.0f, 0.0f, 1.0f}) < 0.1f; }));

    // Seven metres beyond the edge is still within reach of the mesh; the point taken lies on its edge.
    ASSERT_TRUE(agent.SetDestination({17.0f, 0.0f, 0.0f}));
    EXPECT_GT(agent.GetDestination().x, 9.0f);
    EXPECT_LT(agent.GetDestination().x, 10.0f);
}

// An idle agent that repaths asks for its own place again; one that does not keeps no path at all.
TEST_F(NavigationTest, AnIdleAgentThatRepathsAsksForItsPlaceAgain)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& repathing = AddAgent({-4.0f, 0.0f, 0.0f});
    NavMeshAgent& idle = AddAgent({4.0f, 0.0f, 0.0f}, [](NavMeshAgent& agent) { agent.SetAutoRepath(false); });
    const NavMeshCrowd& crowd = *GetNavMeshManagerInstance()->GetCrowd();
    EXPECT_EQ(crowd.GetPathState(repathing.GetCrowdIndex()), 0);
    Frame();
    EXPECT_NE(crowd.GetPathState(repathing.GetCrowdIndex()) & kPathRequested, 0);
    EXPECT_EQ(crowd.GetPathState(idle.GetCrowdIndex()), 0);
}

// Loading another mesh's data, or letting go of it, leaves the loaded mesh's agents where they are.
TEST_F(NavigationTest, CleaningUpAnotherMeshLeavesTheAgents)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent = AddAgent({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.IsInCrowd());
    NavMeshData other = *m_Data;
    GetNavMeshManagerInstance()->CleanupMeshDependencies(&other);
    EXPECT_TRUE(agent.IsInCrowd());
    EXPECT_NE(GetNavMeshManagerInstance()->GetNavMeshQuery(), nullptr);
    GetNavMeshManagerInstance()->CleanupMeshDependencies(&*m_Data);
    EXPECT_FALSE(agent.IsInCrowd());
}

// Heading: the turn is held to the angular speed in degrees a second, and to the angle left times the speed and
// one; a slow agent still turns, and one told not to keeps its heading.
TEST_F(NavigationTest, AnAgentTurnsAtItsAngularSpeedTowardItsWay)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    const auto yawOf = [&](std::size_t agent) {
        const Vector3f forward = RotateVector(m_AgentTransforms[agent]->GetRotation(), {0.0f, 0.0f, 1.0f});
        return std::atan2(forward.x, forward.z) / kDegrees;
    };
    const auto quick = [](float angularSpeed) {
        return [angularSpeed](NavMeshAgent& agent) {
            agent.SetAcceleration(1000.0f);
            agent.SetAngularSpeed(angularSpeed);
        };
    };
    NavMeshAgent& held = AddAgent({-8.0f, 0.0f, -6.0f}, quick(90.0f));
    NavMeshAgent& free = AddAgent({-8.0f, 0.0f, -2.0f}, quick(100000.0f));
    NavMeshAgent& slow = AddAgent({-8.0f, 0.0f, 2.0f}, [](NavMeshAgent& agent) {
        agent.SetSpeed(0.2f);
        agent.SetAcceleration(1000.0f);
        agent.SetAngularSpeed(100000.0f);
    });
    NavMeshAgent& fixed = AddAgent({-8.0f, 0.0f, 6.0f}, quick(100000.0f));
    fixed.SetUpdateRotation(false);
    for (auto [agent, z] : {std::pair{&held, -6.0f}, {&free, -2.0f}, {&slow, 2.0f}, {&fixed, 6.0f}})
        ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, z}));
    // All start facing +z and walk along +x.
    FramesUntil(15, [] { return false; });
    // Half a second at 90 degrees a second, less the frame the crowd takes to start the agent.
    EXPECT_GT(yawOf(0), 36.0f);
    EXPECT_LT(yawOf(0), 48.0f);
    // Without that limit, a fifth of the angle left and more goes each frame at full speed.
    EXPECT_GT(yawOf(1), 70.0f);
    EXPECT_GT(yawOf(2), 20.0f);
    EXPECT_NEAR(yawOf(3), 0.0f, 1e-3f);
}

// On the goal's own polygon there is no path left to cross: the stopping distance does not count and the agent walks
// to its goal.
TEST_F(NavigationTest, AnAgentOnItsGoalsPolygonWalksToTheGoal)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    NavMeshAgent& agent =
        AddAgent({0.0f, 0.0f, 0.0f}, [](NavMeshAgent& configured) { configured.SetStoppingDistance(3.0f); });
    ASSERT_TRUE(agent.SetDestination({2.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(FramesUntil(100, [&] { return Distance2D(PositionOf(agent), {2.0f, 0.0f, 0.0f}) < 0.1f; }));
    EXPECT_EQ(agent.GetState() & NavMeshAgent::kWithinStoppingDistance, 0);
}

// A goal on ground of its own gives a path that ends short of it; near that end the agent asks again, each frame.
TEST_F(NavigationTest, AnAgentWhosePathEndsShortAsksAgainNearItsEnd)
{
    AddBox({-5.0f, -0.1f, 0.0f}, {8.0f, 0.2f, 8.0f});
    AddBox({6.0f, -0.1f, 0.0f}, {8.0f, 0.2f, 8.0f});
    ASSERT_TRUE(BuildAndLoad());
    const NavMeshCrowd& crowd = *GetNavMeshManagerInstance()->GetCrowd();
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    NavMeshAgent& steady =
        AddAgent({-5.0f, 0.0f, 3.0f}, [](NavMeshAgent& configured) { configured.SetAutoRepath(false); });
    ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(steady.SetDestination({6.0f, 0.0f, 3.0f}));
    FramesUntil(5, [] { return false; });
    // Left alone, the path stays one that ends short.
    EXPECT_EQ(crowd.GetPathState(steady.GetCrowdIndex()), kPathRequested | kPathPartial);
    EXPECT_EQ(crowd.GetPathState(agent.GetCrowdIndex()), kPathRequested);
    // It still walks to the end of its own ground.
    EXPECT_TRUE(FramesUntil(200, [&] { return PositionOf(agent).x > -1.8f; }));
}
