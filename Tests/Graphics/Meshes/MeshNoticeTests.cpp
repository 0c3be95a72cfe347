/*
 * Records which notices a mesh sends to its users, and in what order. The fixture registers
 * MeshListener, whose class setup ties four mesh messages to one receiver that appends each
 * message's name to m_Heard. The test links a listener to a mesh, edits the mesh step by step, and
 * compares the names after each step, clearing the list in between. Destroying the mesh comes
 * last, because it ends the links of both the listener and the draw request.
 */
#include "Graphics/Renderers/IntermediateRenderer.h"
#include "Objects/EditorExtension.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Tests/Graphics/Meshes/MeshTest.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;

namespace
{
// Stands for a renderer: it hears what its mesh tells, by name.
class MeshListener final : public EditorExtension
{
    DECLARE_OBJECT_CLASS_WITH_ID(MeshListener, EditorExtension, ClassID{211}, false)

public:
    explicit MeshListener(MemoryLabel label) : Super(label) {}

    static void InitializeClass()
    {
        for (const MessageDefinition* message :
             {&Messages::kOnDidModifyMesh, &Messages::kOnDidModifyMeshBounds, &Messages::kOnDidModifyMeshDelete,
              &Messages::kOnDidModifyMeshBlendShapeCount})
            GetMessageHandler().RegisterReceiver(kClassID, *message, Receive);
    }

    // The link that AddObjectUser puts in the mesh's list of users; it carries the listener as its
    // owner.
    ListNode<Object> m_Node{this};
    std::vector<std::string> m_Heard;

private:
    static void Receive(Object& receiver, MessageID message, const MessageArgument&)
    {
        // The cast holds because Receive is registered for MeshListener's own class ID.
        static_cast<MeshListener&>(receiver).m_Heard.push_back(GetMessageHandler().MessageIDToName(message));
    }
};

// Stands for a draw request of the render loops that draws a mesh.
class MeshRequest final : public IntermediateRenderer
{
public:
    void Render(int, const VertexChannelBindings&) override {}
};

class MeshNoticeTest : public MeshTest
{
protected:
    void RegisterTestClasses() override
    {
        MeshTest::RegisterTestClasses();
        RegisterObjectClass<MeshListener>({.initialize = MeshListener::InitializeClass});
    }
};

TEST_F(MeshNoticeTest, UsersHearChangesBoundsShapesAndTheEnd)
{
    Mesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    MeshListener& listener = *CreateObject<MeshListener>();
    mesh.AddObjectUser(listener.m_Node);
    MeshRequest request;
    request.SetMesh(&mesh);

    mesh.SetVertices(std::vector<Vector3f>(3).data(), 3);
    EXPECT_THAT(listener.m_Heard, ElementsAre("OnDidModifyMesh"));
    listener.m_Heard.clear();
    // Going from three vertices to four also reports the bounds; the call above kept the count and
    // did not.
    mesh.SetVertices(std::vector<Vector3f>(4).data(), 4);
    EXPECT_THAT(listener.m_Heard, ElementsAre("OnDidModifyMesh", "OnDidModifyMeshBounds"));

    // Each edit, in the notices its users get.
    const std::vector<std::int32_t> triangle = {2, 1, 0};
    const BoneInfluence influence{{1, 0, 0, 0}, {0, 0, 0, 0}};
    // One influence for each of the four vertices the mesh has by now.
    const std::vector<BoneInfluence> skin(4, influence);
    const AABB moved{{1, 1, 1}, {2, 2, 2}};
    struct Edit
    {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> heard;
    };
    // The edits run in this order on one mesh, so each starts from what the one before left:
    // "fewer sub-meshes" cuts the three that "more sub-meshes" made back to one, and sends
    // nothing.
    const std::vector<Edit> edits = {
        {"indices",
         [&] { mesh.SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles); },
         {"OnDidModifyMeshBounds", "OnDidModifyMesh"}},
        {"more sub-meshes", [&] { mesh.SetSubMeshCount(3); }, {"OnDidModifyMeshBounds"}},
        {"fewer sub-meshes", [&] { mesh.SetSubMeshCount(1); }, {}},
        {"bounds", [&] { mesh.SetBounds(moved); }, {"OnDidModifyMeshBounds"}},
        {"recalculated bounds", [&] { mesh.RecalculateBoundsAndNotify(); }, {"OnDidModifyMeshBounds"}},
        {"bone weights", [&] { mesh.SetBoneWeights(skin.data(), skin.size()); }, {"OnDidModifyMesh"}},
        {"normals", [&] { mesh.RecalculateNormals(); }, {"OnDidModifyMesh"}},
        {"transformed copy", [&] { mesh.CopyTransformed(mesh, Matrix4x4f::kIdentity); }, {"OnDidModifyMesh"}},
    };
    for (const Edit& edit : edits)
    {
        listener.m_Heard.clear();
        edit.run();
        // The comparison includes the order: new indices report the bounds first, while
        // SetVertices above reports them second.
        EXPECT_EQ(listener.m_Heard, edit.heard) << edit.what;
    }

    MeshBlendShape shape;
    shape.name = "smile";
    mesh.SetBlendShapes({shape}, {});
    // Drops whatever SetBlendShapes sent, so that only the notices of Clear are compared.
    listener.m_Heard.clear();
    // Renderers keep one weight per shape: they must hear that the shapes are gone.
    mesh.Clear(true);
    EXPECT_THAT(listener.m_Heard, ElementsAre("OnDidModifyMesh", "OnDidModifyMeshBlendShapeCount"));
    EXPECT_TRUE(mesh.GetBlendShapes().empty());

    listener.m_Heard.clear();
    // The mesh reference is dead from here on; the checks below read only the listener and the
    // request.
    DestroySingleObject(&mesh);
    EXPECT_THAT(listener.m_Heard, ElementsAre("OnDidModifyMeshDelete"));
    EXPECT_FALSE(listener.m_Node.IsInList());
    // A request made this frame draws nothing once its mesh is gone.
    EXPECT_EQ(request.GetMesh(), nullptr);
    EXPECT_FALSE(request.GetMeshNode().IsInList());
}
} // namespace
