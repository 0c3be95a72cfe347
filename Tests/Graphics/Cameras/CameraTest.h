// The fixture of the camera tests: the camera, light and renderer classes, a window of 200 x 100 pixels with the
// real device on Mesa, and the material service of the loops answering from a table of queues. Its renderers stand
// for boxes of given bounds and write each draw ("Draw Name") into the journal instead of drawing; its probes write
// the messages they receive ("OnPreCull Name").
#pragma once

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/CameraTargets.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Renderers/IntermediateRenderer.h"
#include "Graphics/Renderers/RenderMaterials.h"
#include "Graphics/Renderers/Renderer.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transform.h"
#include "Tests/Support/GameManagersTest.h"
#include "Tests/Support/GraphicsTestDevice.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CameraTests
{
inline std::vector<std::string> s_Journal;

class BoxRenderer final : public Renderer
{
    DECLARE_OBJECT_CLASS_WITH_ID(BoxRenderer, Renderer, ClassID{212}, false)

public:
    explicit BoxRenderer(MemoryLabel label) : Super(label, RendererType::Mesh) {}

    void UpdateLocalAABB() override { m_LocalAABB = box; }
    void Render(int subsetIndex, const VertexChannelBindings&) override
    {
        // A camera that may keep its picture first runs its draws with the device recording what they read; this
        // draw reads nothing the device sees, so it refuses the record and the camera draws every frame.
        if (GetGfxDevice().IsRecording())
        {
            GetGfxDevice().RefuseRecord();
            return;
        }
        s_Journal.push_back("Draw " + std::string(GetName()) +
                            (subsetIndex != 0 ? " " + std::to_string(subsetIndex) : ""));
    }

    float GetSortingFudge() const override { return sortingFudge; }

    AABB box{{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}};
    float sortingFudge = 0.0f;
};

class MessageProbe final : public Behaviour
{
    DECLARE_OBJECT_CLASS_WITH_ID(MessageProbe, Behaviour, ClassID{213}, false)

public:
    explicit MessageProbe(MemoryLabel label) : Super(label) {}

    static void InitializeClass()
    {
        const MessageReceiver receive = [](Object& probe, MessageID message, const MessageArgument&) {
            const std::string name = GetMessageHandler().MessageIDToName(message);
            s_Journal.push_back(name + " " + probe.GetName());
            auto& reactions = static_cast<MessageProbe&>(probe).reactions;
            if (const auto reaction = reactions.extract(name))
                reaction.mapped()();
        };
        for (const auto* message :
             {&Messages::kOnPreCull, &Messages::kOnPreRender, &Messages::kOnPostRender, &Messages::kOnWillRenderObject,
              &Messages::kOnBecameVisible, &Messages::kOnBecameInvisible})
            GetMessageHandler().RegisterReceiver(kClassID, *message, receive);
    }

    std::uint32_t GetWantedMessageMask() const override { return wantsWillRender ? Renderer::kWillRenderObjectBit : 0; }

    bool wantsWillRender = false;
    // Runs once, at the next message of that name.
    std::map<std::string, std::function<void()>> reactions;

private:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// Material IDs of the table; none of them is an object.
inline constexpr InstanceID kOpaque = 1001;
inline constexpr InstanceID kTransparent = 1002;
inline constexpr InstanceID kBackground = 1003;
inline constexpr InstanceID kLastOpaque = 1004;

class QueueTable final : public RenderMaterials
{
public:
    int GetRenderQueue(InstanceID material) override
    {
        const auto found = queues.find(material);
        return found != queues.end() ? found->second : kGeometryQueue;
    }
    int GetPassCount(InstanceID) override { return 1; }
    const VertexChannelBindings* SetPass(InstanceID, int) override { return &channels; }

    std::map<InstanceID, int> queues{{kOpaque, kGeometryQueue},
                                     {kTransparent, kTransparentQueue},
                                     {kBackground, kBackgroundQueue},
                                     {kLastOpaque, kLastOpaqueQueue}};
    VertexChannelBindings channels;
};
} // namespace CameraTests

class CameraTest : public GameManagersTest
{
protected:
    using BoxRenderer = CameraTests::BoxRenderer;
    using MessageProbe = CameraTests::MessageProbe;

    void RegisterTestClasses() override
    {
        RegisterGraphicsClasses();
        RegisterObjectClass<BoxRenderer>();
        RegisterObjectClass<MessageProbe>({.initialize = MessageProbe::InitializeClass});
    }

    void SetUp() override
    {
        GameManagersTest::SetUp();
        const std::string problem = m_Graphics.Open(kWidth, kHeight, kGfxRendererGLES2);
        ASSERT_TRUE(problem.empty()) << problem;
        SetRenderMaterials(&m_Materials);
        GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
        CameraTests::s_Journal.clear();
    }

    void TearDown() override
    {
        DestroyAllObjects();
        m_Graphics.Close();
        GameManagersTest::TearDown();
        SetCameraTargets(nullptr);
        SetRenderMaterials(nullptr);
    }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    GfxDevice& Device() { return m_Graphics.Get(); }
    std::array<std::uint8_t, 4> ReadPixel(int x, int y) { return m_Graphics.ReadPixel(x, y); }

    // A camera at the origin looking along +z.
    static Camera& MakeCamera(const char* name, const Vector3f& position = {})
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        gameObject.GetTransform()->SetPosition(position);
        AddComponent(gameObject, ClassID{213});
        return *static_cast<Camera*>(AddComponent(gameObject, ClassID::Camera));
    }

    static BoxRenderer& MakeRenderer(const char* name, const Vector3f& position,
                                     InstanceID material = CameraTests::kOpaque, std::uint32_t layer = 0)
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        gameObject.SetLayer(layer);
        gameObject.GetTransform()->SetPosition(position);
        AddComponent(gameObject, ClassID{213});
        auto& renderer = *static_cast<BoxRenderer*>(AddComponent(gameObject, ClassID{212}));
        renderer.SetMaterialCount(1);
        renderer.SetMaterialAt(material, 0);
        return renderer;
    }

    static MessageProbe& ProbeOf(Component& component)
    {
        return *static_cast<MessageProbe*>(component.GetGameObject()->QueryComponent(ClassID{213}));
    }

    // One frame as the player draws it: what the last frame's cameras did not see hears so first.
    static void RenderFrame()
    {
        GetRendererScene().NotifyInvisible();
        Renderer::UpdatePendingRenderers();
        GetRenderManager().RenderFrame();
        GetIntermediateRenderers().Clear();
    }

    static std::vector<std::string> TakeJournal() { return std::exchange(CameraTests::s_Journal, {}); }

    GraphicsTestDevice m_Graphics;
    CameraTests::QueueTable m_Materials;
    LogCapture m_Log;
};
