// Lens flares: their texture tinted by the vertex colour, added onto the image.
Shader "Hidden/Internal-Flare" {
    SubShader {
        Tags { "RenderType" = "Overlay" }
        ZWrite Off ZTest Always Cull Off
        Blend One One
        Fog { Mode Off }
        BindChannels {
            Bind "vertex", vertex
            Bind "color", color
            Bind "texcoord", texcoord
        }
        Pass {
            SetTexture [_FlareTexture] { combine previous * texture }
        }
    }
}
