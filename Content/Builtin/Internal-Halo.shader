// Halos around lights: a soft texture tinted by the vertex colour, added onto the image.
Shader "Hidden/Internal-Halo" {
    SubShader {
        Tags { "RenderType" = "Overlay" }
        ZWrite Off Cull Off
        Blend OneMinusDstColor One
        AlphaTest Greater 0
        Fog { Color (0,0,0,0) }
        BindChannels {
            Bind "vertex", vertex
            Bind "color", color
            Bind "texcoord", texcoord
        }
        Pass {
            SetTexture [_HaloFalloff] { combine primary * texture alpha }
        }
    }
}
