// Kept pictures against fresh draws: a seeded run of thousands of frames of random changes made through the engine's
// own calls, each frame drawn with kept pictures and then drawn again whole, the two compared pixel for pixel. A
// failure names the seed and the step; VELTO_KEPT_PICTURE_SEED replays another seed, VELTO_KEPT_PICTURE_STEPS runs
// longer.
#include "Core/Math/Quaternionf.h"
#include "Graphics/Cameras/ImmediateDraws.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Tests/Graphics/Renderers/RendererDrawTest.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kTexturedShader = R"(
Shader "Test/Textured" {
    Properties { _MainTex ("Base", 2D) = "white" {} _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Pass {
            Cull Off
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
        }
    }
})";
constexpr const char* kBlendedTexturedShader = R"(
Shader "Test/Blended Textured" {
    Properties { _MainTex ("Base", 2D) = "white" {} _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
        }
    }
})";
// Shows a built-in vector that only the engine writes.
constexpr const char* kTimedShader = R"(
Shader "Test/Timed" {
    SubShader {
        Pass {
            Cull Off
            SetTexture [_Dummy] { constantColor [_SinTime] combine constant }
        }
    }
})";

// A vertex program that moves its vertices by a value of the material, as no matrix tells.
constexpr const char* kShiftedShader = R"(
Shader "Test/Shifted" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) _Shift ("Shift", Vector) = (0, 0, 0, 0) }
    SubShader {
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 velto_Vertex;
uniform highp mat4 velto_MatrixMVP;
uniform highp vec4 _Shift;
void main() { gl_Position = velto_MatrixMVP * velto_Vertex + _Shift; }
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
"
                }
            }
        }
    }
})";

// Shows a built-in matrix that no draw writes for itself: the GUI's, which stays as the GUI left it.
constexpr const char* kGuiMatrixShader = R"(
Shader "Test/GUI Matrix" {
    SubShader {
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 velto_Vertex;
uniform highp mat4 velto_MatrixMVP;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 v_Color;
void main() { gl_Position = velto_MatrixMVP * velto_Vertex; v_Color = _GUIClipTextureMatrix[0]; }
#endif
#ifdef FRAGMENT
varying lowp vec4 v_Color;
void main() { gl_FragColor = vec4(v_Color.rgb, 1.0); }
#endif
"
                }
            }
        }
    }
})";

// Layers: 0 and 1 for the main camera, 2 for the overlay, 3 for the off-screen camera.
constexpr int kLayers = 4;
constexpr int kObjects = 8;
constexpr int kMaterials = 6;

int Setting(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && text[0] != '\0' ? std::atoi(text) : fallback;
}

// A script of every object that hears OnWillRenderObject, as a script that turns renderers off there would.
class WillRenderProbe final : public Behaviour
{
    DECLARE_OBJECT_CLASS_WITH_ID(WillRenderProbe, Behaviour, ClassID{218}, false)

public:
    explicit WillRenderProbe(MemoryLabel label) : Super(label) {}

    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnWillRenderObject,
                                             [](Object&, MessageID, const MessageArgument&) {
                                                 if (s_Heard != nullptr)
                                                     s_Heard();
                                             });
    }

    std::uint32_t GetWantedMessageMask() const override { return Renderer::kWillRenderObjectBit; }

    static inline void (*s_Heard)() = nullptr;

private:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
} // namespace

class KeptPictureRandom : public RendererDrawTest
{
protected:
    std::mt19937 m_Random;
    std::vector<Camera*> m_Cameras;
    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
    std::vector<Texture2D*> m_Textures;
    RenderTexture* m_Target = nullptr;
    std::vector<MeshRenderer*> m_Objects;
    // What a script does in the next frame: turn a renderer off, or destroy it, after the first camera has drawn or
    // when the main camera sends OnWillRenderObject.
    int m_TurnOffDuringFrame = -1;
    bool m_DestroyDuringFrame = false;
    bool m_AtWillRender = false;
    // A material that a script blits at each OnWillRenderObject of one camera, before that camera draws.
    Material* m_WillRenderDraw = nullptr;
    int m_WillRenderCamera = 0;
    // The material that the overlay draws over the whole screen after the main camera, as the GUI layer draws after a
    // camera; null for none.
    Material* m_Overlay = nullptr;
    // The kinds of change of each step.
    std::vector<std::string> m_Steps;

    static KeptPictureRandom* s_Current;

    void RegisterTestClasses() override
    {
        RendererDrawTest::RegisterTestClasses();
        RegisterObjectClass<WillRenderProbe>({.initialize = WillRenderProbe::InitializeClass});
    }

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Random); }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_Random); }
    ColorRGBAf AnyColor() { return {Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), Pick(3) == 0 ? Uniform(0, 1) : 1.0f}; }

    void BuildMesh(Mesh& mesh, int columns, bool recalculateBounds)
    {
        std::vector<Vector3f> positions;
        std::vector<std::int32_t> indices;
        const float height = Uniform(0.2f, 1.5f);
        for (int column = 0; column <= columns; ++column)
        {
            const float x = -1.0f + 2.0f * static_cast<float>(column) / static_cast<float>(columns);
            positions.push_back({x, -height + Uniform(-0.3f, 0.3f), 0.0f});
            positions.push_back({x, height + Uniform(-0.3f, 0.3f), 0.0f});
            if (column == 0)
                continue;
            const int base = 2 * (column - 1);
            indices.insert(indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
        }
        mesh.Clear(false);
        mesh.SetVertices(positions.data(), positions.size());
        mesh.SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
        if (recalculateBounds)
            mesh.RecalculateBounds();
    }

    // The same count of vertices anywhere in the view: the bounds stay as they were.
    void MoveVertices(Mesh& mesh)
    {
        std::vector<Vector3f> positions;
        mesh.GetVertices(positions);
        const Vector3f shift{Uniform(-2, 2), Uniform(-2, 2), 0};
        for (Vector3f& position : positions)
            position = position + shift + Vector3f{Uniform(-0.2f, 0.2f), Uniform(-0.2f, 0.2f), 0};
        mesh.SetVertices(positions.data(), positions.size());
    }

    // The same vertices filled in again, and the same triangles or as many with one of them drawn twice in place
    // of another.
    void RefillMesh(Mesh& mesh)
    {
        std::vector<Vector3f> positions;
        std::vector<std::int32_t> indices;
        mesh.GetVertices(positions);
        mesh.GetIndices(indices, 0);
        mesh.SetVertices(positions.data(), positions.size());
        if (Pick(2) == 0 && indices.size() >= 6)
            std::copy(indices.end() - 3, indices.end(),
                      indices.begin() + 3 * Pick(static_cast<int>(indices.size() / 3) - 1));
        mesh.SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
    }

    MeshRenderer& MakeObject()
    {
        Mesh* mesh = CreateObject<Mesh>();
        mesh->ResetDefaults();
        BuildMesh(*mesh, 1 + Pick(3), true);
        Material& material = *m_Materials[static_cast<std::size_t>(Pick(kMaterials))];
        MeshRenderer& renderer =
            MakeMeshObject("Object", *mesh, material, {Uniform(-2, 2), Uniform(-2, 2), Uniform(4, 8)},
                           {Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f), 1});
        renderer.GetGameObject()->SetLayer(static_cast<std::uint32_t>(Pick(kLayers)));
        AddComponent(*renderer.GetGameObject(), ClassID{218});
        return renderer;
    }

    void MakeWorld()
    {
        m_Shaders = {&MakeShader(kFlatShader),     &MakeShader(kTransparentShader),
                     &MakeShader(kTexturedShader), &MakeShader(kBlendedTexturedShader),
                     &MakeShader(kTimedShader),    &MakeShader(kShiftedShader),
                     &MakeShader(kGuiMatrixShader)};
        for (int index = 0; index < 3; ++index)
        {
            auto* texture = CreateObject<Texture2D>();
            texture->ResetDefaults();
            EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
            for (int y = 0; y < 2; ++y)
            {
                for (int x = 0; x < 2; ++x)
                    texture->SetPixel(0, x, y, {Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), 1});
            }
            texture->UploadTexture(true);
            m_Textures.push_back(texture);
        }
        m_Target = CreateObject<RenderTexture>();
        m_Target->ResetDefaults();
        m_Target->SetWidth(16);
        m_Target->SetHeight(16);
        ASSERT_TRUE(m_Target->Create());
        for (int index = 0; index < kMaterials; ++index)
        {
            Material& material = MakeMaterial(*m_Shaders[static_cast<std::size_t>(index % 4)], AnyColor());
            SetAnyTexture(material);
            m_Materials.push_back(&material);
        }
        Camera& main = MakeCamera("Main", AnyColor());
        main.SetCullingMask(0b0011);
        Camera& overlay = MakeCamera("Overlay", AnyColor());
        overlay.SetClearFlags(kClearDepthOnly);
        overlay.SetDepth(1);
        overlay.SetCullingMask(0b0100);
        Camera& offscreen = MakeCamera("Off-screen", AnyColor());
        offscreen.SetCullingMask(0b1000);
        offscreen.SetTargetTextureID(m_Target->GetInstanceID());
        m_Cameras = {&main, &overlay, &offscreen};
        for (int index = 0; index < kObjects; ++index)
            m_Objects.push_back(&MakeObject());
    }

    void SetAnyTexture(Material& material)
    {
        const int which = Pick(static_cast<int>(m_Textures.size()) + 1);
        const InstanceID texture = which == static_cast<int>(m_Textures.size())
                                       ? m_Target->GetInstanceID()
                                       : m_Textures[static_cast<std::size_t>(which)]->GetInstanceID();
        material.SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), texture);
    }

    MeshRenderer& AnyObject() { return *m_Objects[static_cast<std::size_t>(Pick(kObjects))]; }
    Camera& AnyCamera() { return *m_Cameras[static_cast<std::size_t>(Pick(3))]; }

    // One random change; its name goes to the log of steps.
    void Change()
    {
        MeshRenderer& object = AnyObject();
        Mesh& mesh = *object.GetSharedMeshPPtr();
        Transform& transform = *object.GetGameObject()->GetTransform();
        Material& material = *m_Materials[static_cast<std::size_t>(Pick(kMaterials))];
        Texture2D& texture = *m_Textures[static_cast<std::size_t>(Pick(static_cast<int>(m_Textures.size())))];
        Camera& camera = AnyCamera();
        const int kind = Pick(28);
        m_Steps.back() += ' ' + std::to_string(kind);
        switch (kind)
        {
        case 0:
            MoveVertices(mesh);
            break;
        case 1:
            BuildMesh(mesh, 1 + Pick(4), Pick(2) == 0);
            break;
        case 2:
            material.SetColor(Fenwright::FastPropertyName::Init("_Color"), AnyColor());
            break;
        case 3:
            SetAnyTexture(material);
            break;
        case 4:
            texture.SetPixel(0, Pick(2), Pick(2), {Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), 1});
            if (Pick(2) == 0)
                texture.UploadTexture(true);
            else
                texture.Apply(false, false);
            break;
        case 5:
            texture.SetWrapMode(Pick(2) == 0 ? kTexWrapClamp : kTexWrapRepeat);
            texture.SetFilterMode(Pick(2));
            break;
        case 6:
            transform.SetPosition({Uniform(-2, 2), Uniform(-2, 2), Uniform(4, 8)});
            break;
        case 7:
            transform.SetLocalScale({Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f), Pick(2) == 0 ? 1.0f : Uniform(0.5f, 2)});
            transform.SetRotation(EulerToQuaternion({0, 0, Uniform(-3.2f, 3.2f)}));
            break;
        case 8:
            camera.SetBackgroundColor(AnyColor());
            break;
        case 9:
            camera.SetNormalizedViewportRect(
                Pick(2) == 0 ? Rectf{0, 0, 1, 1}
                             : Rectf{Uniform(0, 0.5f), Uniform(0, 0.5f), Uniform(0.3f, 1), Uniform(0.3f, 1)});
            break;
        case 10:
            camera.SetDepth(static_cast<float>(Pick(4)));
            break;
        case 11:
            camera.SetClearFlags(Pick(2) == 0 ? kClearSolidColor : kClearDepthOnly);
            break;
        case 12:
            camera.SetOrthographic(Pick(2) == 0);
            camera.SetOrthographicSize(Uniform(2, 5));
            camera.SetFieldOfView(Uniform(40, 80));
            break;
        case 13:
            object.GetGameObject()->SetLayer(static_cast<std::uint32_t>(Pick(kLayers)));
            break;
        case 14:
            object.SetRendererEnabled(!object.IsRendererEnabled());
            break;
        case 15: {
            const auto at = static_cast<std::size_t>(Pick(kObjects));
            DestroyGameObjectHierarchy(*m_Objects[at]->GetGameObject());
            m_Objects[at] = &MakeObject();
            break;
        }
        case 16:
            m_TurnOffDuringFrame = Pick(kObjects);
            m_DestroyDuringFrame = Pick(3) == 0;
            m_AtWillRender = Pick(2) == 0;
            break;
        case 17:
            material.SetShader(m_Shaders[static_cast<std::size_t>(Pick(static_cast<int>(m_Shaders.size())))]);
            break;
        case 18:
            camera.SetCullingMask(static_cast<std::uint32_t>(Pick(16)));
            break;
        case 19:
            // The off-screen camera's target moves to the screen, or back.
            if (camera.GetTargetTextureID() == kNoInstanceID)
                camera.SetTargetTextureID(m_Target->GetInstanceID());
            else
                camera.SetTargetTextureID(kNoInstanceID);
            break;
        case 20:
            Fenwright::GetBuiltinShaderValues().SetVector("_SinTime", {Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), 1});
            break;
        case 21:
            material.SetColor(Fenwright::FastPropertyName::Init("_Shift"),
                              {Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f), 0, 0});
            break;
        case 22:
            // Made again when it is next drawn into or shown.
            m_Target->Release();
            break;
        case 23:
            m_Overlay = m_Overlay == nullptr ? &material : nullptr;
            break;
        case 24: {
            Matrix4x4f matrix = Matrix4x4f::kIdentity;
            for (int row = 0; row < 3; ++row)
                matrix.Get(row, 0) = Uniform(0, 1);
            Device().SetGUIClipTextureMatrix(matrix);
            break;
        }
        case 25:
            m_WillRenderDraw = m_WillRenderDraw == nullptr ? &material : nullptr;
            m_WillRenderCamera = Pick(3);
            break;
        case 26:
            RefillMesh(mesh);
            break;
        default:
            object.SetMaterialAt(material.GetInstanceID(), 0);
            break;
        }
    }

    // After the first camera that draws in a frame, as a script that draws its own objects would.
    static void DuringFrame()
    {
        if (!s_Current->m_AtWillRender)
            TurnOffDuringFrame();
    }

    // At the main camera's first OnWillRenderObject: after it culled, before it draws.
    static void AtWillRender()
    {
        KeptPictureRandom& self = *s_Current;
        const Camera* camera = GetRenderManager().GetCurrentCamera();
        if (self.m_AtWillRender && camera == self.m_Cameras[0])
            TurnOffDuringFrame();
        if (self.m_WillRenderDraw != nullptr &&
            camera == self.m_Cameras[static_cast<std::size_t>(self.m_WillRenderCamera)])
            BlitMaterial(nullptr, nullptr, *self.m_WillRenderDraw, 0, false);
    }

    static void TurnOffDuringFrame()
    {
        KeptPictureRandom& self = *s_Current;
        if (self.m_TurnOffDuringFrame < 0)
            return;
        const auto at = static_cast<std::size_t>(self.m_TurnOffDuringFrame);
        self.m_TurnOffDuringFrame = -1;
        if (self.m_DestroyDuringFrame)
        {
            DestroyGameObjectHierarchy(*self.m_Objects[at]->GetGameObject());
            self.m_Objects[at] = nullptr;
        }
        else
            self.m_Objects[at]->SetRendererEnabled(false);
    }

    // A frame over a screen and a render texture whose contents are known: what a camera that clears only depth
    // draws over is the same in both draws of a step.
    int DrawFrame()
    {
        for (RenderTexture* target : {m_Target, static_cast<RenderTexture*>(nullptr)})
        {
            RenderTexture::SetActive(target);
            Device().DisableScissor();
            Device().Clear(kClearAll, {0.25f, 0.5f, 0.75f, 1}, 1.0f, 0);
        }
        return RenderFrame();
    }

    // How many pixels differ, and the rectangle around them.
    static std::string DescribeDifference(const std::vector<std::uint8_t>& kept, const std::vector<std::uint8_t>& fresh)
    {
        int count = 0;
        int left = kWidth;
        int bottom = kHeight;
        int right = -1;
        int top = -1;
        for (int y = 0; y < kHeight; ++y)
        {
            for (int x = 0; x < kWidth; ++x)
            {
                const auto at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
                if (std::equal(kept.begin() + static_cast<std::ptrdiff_t>(at),
                               kept.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               fresh.begin() + static_cast<std::ptrdiff_t>(at)))
                    continue;
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
        std::ostringstream text;
        text << count << " pixels of the kept picture differ from a fresh draw, from (" << left << ", " << bottom
             << ") to (" << right << ", " << top << ")";
        return text.str();
    }

    // The changes of the last steps, for a failure's message.
    std::string LastSteps() const
    {
        std::string text;
        for (std::size_t index = m_Steps.size() > 20 ? m_Steps.size() - 20 : 0; index < m_Steps.size(); ++index)
            text += "\n" + m_Steps[index];
        return text;
    }

    static void DrawOverlay(Camera& camera)
    {
        KeptPictureRandom& self = *s_Current;
        if (self.m_Overlay != nullptr && &camera == self.m_Cameras[0] && camera.GetTargetTextureID() == kNoInstanceID)
            BlitMaterial(nullptr, nullptr, *self.m_Overlay, 0, false);
    }

    std::vector<std::uint8_t> ReadScreen()
    {
        RenderTexture::SetActive(nullptr);
        std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
        EXPECT_TRUE(Device().ReadPixels(0, 0, kWidth, kHeight, rgba.data()));
        return rgba;
    }
};

KeptPictureRandom* KeptPictureRandom::s_Current = nullptr;

TEST_F(KeptPictureRandom, EveryFrameIsWhatAFreshDrawGives)
{
    const int seed = Setting("VELTO_KEPT_PICTURE_SEED", 63);
    const int steps = Setting("VELTO_KEPT_PICTURE_STEPS", 5000);
    m_Random.seed(static_cast<std::mt19937::result_type>(seed));
    s_Current = this;
    Camera::SetScriptObjectRenderer(DuringFrame);
    Camera::SetOverlayRenderer(DrawOverlay);
    WillRenderProbe::s_Heard = AtWillRender;
    MakeWorld();
    int kept = 0;
    int compared = 0;
    for (int step = 0; step < steps; ++step)
    {
        m_Steps.push_back("step " + std::to_string(step) + ':');
        // Often nothing changes, so that pictures are put back; otherwise one change or a few.
        const int changes = Pick(3) == 0 ? 0 : 1 + Pick(3);
        for (int change = 0; change < changes; ++change)
            Change();
        // A renderer turned off during the frame is turned off again at the same point of the fresh draw; one
        // destroyed is gone for both. One whose moment did not come (the main camera saw nothing) is not.
        const int turnedOff = m_TurnOffDuringFrame;
        const bool destroys = m_DestroyDuringFrame;
        const bool wasEnabled = turnedOff >= 0 && m_Objects[static_cast<std::size_t>(turnedOff)]->IsRendererEnabled();
        const int draws = DrawFrame();
        const bool happened = turnedOff >= 0 && m_TurnOffDuringFrame < 0;
        m_TurnOffDuringFrame = -1;
        const std::vector<std::uint8_t> picture = ReadScreen();
        if (happened && destroys)
        {
            m_Objects[static_cast<std::size_t>(turnedOff)] = &MakeObject();
            continue;
        }
        if (happened)
        {
            m_Objects[static_cast<std::size_t>(turnedOff)]->SetRendererEnabled(wasEnabled);
            m_TurnOffDuringFrame = turnedOff;
            m_DestroyDuringFrame = false;
        }
        setenv("VELTO_VERIFY_KEPT_PICTURES", "1", 1);
        kept += draws < DrawFrame() ? 1 : 0;
        unsetenv("VELTO_VERIFY_KEPT_PICTURES");
        const std::vector<std::uint8_t> fresh = ReadScreen();
        if (picture != fresh)
        {
            ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << DescribeDifference(picture, fresh)
                          << "; the changes of the last steps:" << LastSteps();
            SavePng("kept-picture-random-fresh");
            break;
        }
        ++compared;
    }
    Camera::SetScriptObjectRenderer(nullptr);
    Camera::SetOverlayRenderer(nullptr);
    WillRenderProbe::s_Heard = nullptr;
    s_Current = nullptr;
    // The run put pictures back, or it tested nothing; and no copy differed from what its camera drew.
    if (HasFailure())
        return;
    EXPECT_GT(kept, compared / 10);
    EXPECT_EQ(std::vector<std::string>{}, m_Log.Errors());
}
