// Feeds arbitrary bytes to the shader parser as a shader text, for both devices' renderer kinds, with a
// lookup that knows one shader, so that fall-back and UsePass paths run too. Whatever the text, the parse
// must end with a shader or with messages, never with a crash or a leak.
#include "Graphics/Shaders/ShaderParser.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace
{
constexpr std::string_view kKnownShader =
    R"(Shader "Known" { SubShader { Pass { Name "BASE" SetTexture [_MainTex] { combine texture * primary } } } })";

class KnownShaders final : public Fenwright::ShaderLookup
{
public:
    const Fenwright::IntShader* FindShader(std::string_view name) override
    {
        if (name != "Known")
            return nullptr;
        if (!m_Known)
        {
            ShaderErrors errors;
            m_Known = Fenwright::ParseShader(kKnownShader, Fenwright::ShaderTarget{}, nullptr, errors);
        }
        return m_Known.get();
    }

private:
    std::unique_ptr<Fenwright::IntShader> m_Known;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KnownShaders known;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int renderer : {Fenwright::kRendererGLES1, Fenwright::kRendererGLES2})
    {
        Fenwright::ShaderTarget target;
        target.rendererKind = renderer;
        ShaderErrors errors;
        std::unique_ptr<Fenwright::ParserShader> tree;
        Fenwright::ParseShader(text, target, &known, errors, &tree);
    }
    return 0;
}
