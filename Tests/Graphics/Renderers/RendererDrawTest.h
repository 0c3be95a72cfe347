// The fixture of the renderer tests that draw: a real OpenGL ES 2.0 device on Mesa, the graphics classes, and
// helpers that build a small scene of cameras, lights and mesh renderers whose materials come from shader texts.
#pragma once

#include "Core/Math/Vector2f.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Renderers/RenderMaterials.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transform.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LogCapture.h"

#include <vector>

// A test usually goes from shader to material to mesh object, adds a camera, calls RenderFrame and
// then reads pixels back. The helpers hand out references and the fixture keeps none of them, so a
// test that wants an object gone within its own run destroys it itself.
class RendererDrawTest : public GraphicsTest
{
protected:
    // Draws the material's colour, with the alpha blending a transparent queue needs.
    static constexpr const char* kFlatShader = R"(
Shader "Test/Flat" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Pass {
            Cull Off
            SetTexture [_Dummy] { constantColor [_Color] combine constant }
        }
    }
})";
    // Over black, a white material of alpha 0.5 gives 0.5 * 1 + 0.5 * 0 = 0.5 in each colour
    // channel. As depth is not written, a quad drawn later behind this one is not hidden by it.
    static constexpr const char* kTransparentShader = R"(
Shader "Test/Transparent" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha
            SetTexture [_Dummy] { constantColor [_Color] combine constant }
        }
    }
})";
    // The black ambient term keeps ambient light out of the result, leaving the diffuse light.
    // There is no _Color property here, so the colour given to MakeMaterial does not tint it.
    static constexpr const char* kLitShader = R"(
Shader "Test/Lit" {
    SubShader {
        Pass {
            Cull Off
            Material { Diffuse (1, 1, 1, 1) Ambient (0, 0, 0, 1) }
            Lighting On
        }
    }
})";

    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    // The window rectangle is set only after the base's set-up, and spans kWidth by kHeight so
    // that the pixel at half of each is the middle of the picture.
    void SetUp() override
    {
        GraphicsTest::SetUp();
        GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }

    // A text that is refused fails the test and is printed, but the shader is still returned and
    // the test runs on.
    Shader& MakeShader(const char* text)
    {
        Shader* shader = CreateObject<Shader>();
        shader->ResetDefaults();
        EXPECT_TRUE(shader->SetScriptText(text, true)) << text;
        return *shader;
    }

    // ResetDefaults comes before the shader and colour are set, so it cannot undo them.
    Material& MakeMaterial(Shader& shader, const ColorRGBAf& color = {1, 1, 1, 1})
    {
        Material* material = CreateObject<Material>();
        material->ResetDefaults();
        material->SetShader(&shader);
        material->SetColor(Fenwright::FastPropertyName::Init("_Color"), color);
        return *material;
    }

    // A square of side 2 around the origin in the xy plane, facing -z (towards a camera looking along +z).
    static Mesh& MakeQuadMesh(int columns = 1)
    {
        // Vertices come in pairs, the lower one at an even index and the upper one at the next odd
        // index, so n columns give 2n + 2 vertices. At least one column is needed, as the count is
        // a divisor below.
        Mesh* mesh = CreateObject<Mesh>();
        mesh->ResetDefaults();
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        std::vector<std::int32_t> indices;
        for (int column = 0; column <= columns; ++column)
        {
            // Two columns put the pairs at x = -1, 0 and 1.
            const float x = -1.0f + 2.0f * static_cast<float>(column) / static_cast<float>(columns);
            positions.push_back({x, -1.0f, 0.0f});
            positions.push_back({x, 1.0f, 0.0f});
            normals.push_back({0.0f, 0.0f, -1.0f});
            normals.push_back({0.0f, 0.0f, -1.0f});
            // The first pair is only a left edge; each later pair closes a column with the pair
            // before it.
            if (column == 0)
                continue;
            // Column 1 has base 0 and the triangles 0, 1, 3 and 0, 3, 2; column 2 has base 2 and
            // the triangles 2, 3, 5 and 2, 5, 4.
            const int base = 2 * (column - 1);
            indices.insert(indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
        }
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetNormals(normals.data(), normals.size());
        mesh->SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
        mesh->OnLoaded(LoadMode::CreatedFromCode);
        return *mesh;
    }

    // The mesh and material are passed in rather than made here, so several objects can share
    // them.
    static MeshRenderer& MakeMeshObject(const char* name, Mesh& mesh, Material& material, const Vector3f& position,
                                        const Vector3f& scale = {1, 1, 1})
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        gameObject.GetTransform()->SetPosition(position);
        gameObject.GetTransform()->SetLocalScale(scale);
        auto& filter = *static_cast<MeshFilter*>(AddComponent(gameObject, ClassID::MeshFilter));
        filter.SetSharedMeshObject(&mesh);
        auto& renderer = *static_cast<MeshRenderer*>(AddComponent(gameObject, ClassID::MeshRenderer));
        // The material count is set first so that slot 0 exists when the material is put into it.
        renderer.SetMaterialCount(1);
        renderer.SetMaterialAt(material.GetInstanceID(), 0);
        return renderer;
    }

    // A camera at `position` looking along +z, clearing to `background`.
    static Camera& MakeCamera(const char* name, const ColorRGBAf& background, const Vector3f& position = {})
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        gameObject.GetTransform()->SetPosition(position);
        auto& camera = *static_cast<Camera*>(AddComponent(gameObject, ClassID::Camera));
        // Clearing to one colour gives pixels that no object covers a known value to compare with.
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(background);
        return camera;
    }

    // The transform stays as it was created, so the light has the direction of an unrotated
    // object.
    static Light& MakeDirectionalLight(const ColorRGBAf& color, float intensity)
    {
        GameObject& gameObject = CreateGameObjectWithTransform("Light");
        auto& light = *static_cast<Light*>(AddComponent(gameObject, ClassID::Light));
        light.SetType(kLightDirectional);
        light.SetColor(color);
        light.SetIntensity(intensity);
        return light;
    }

    // One frame as the player draws it; answers the frame's draw calls.
    int RenderFrame()
    {
        // The counters are reset before anything is drawn and read before the frame ends, so the
        // answer counts this frame alone. Pending renderer changes are applied before the cameras
        // draw, so what a test has just created or altered is in the picture.
        Device().BeginFrame();
        Device().ResetFrameStats();
        Renderer::UpdatePendingRenderers();
        GetRenderManager().RenderFrame();
        const int drawCalls = Device().GetFrameStats().drawCalls;
        Device().EndFrame();
        return drawCalls;
    }

    // As a member it exists before SetUp runs, so it also holds what set-up logs, and each test
    // starts with a fresh one.
    LogCapture m_Log;
};
