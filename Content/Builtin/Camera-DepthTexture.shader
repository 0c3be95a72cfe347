// Draws opaque objects into the camera's depth texture: depth only, no colour. Both sides are drawn, whatever the
// object's own shader culls: the nearer surface wins the depth test either way.
Shader "Hidden/Camera-DepthTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Fog { Mode Off }
            ColorMask 0
            Cull Off
        }
    }
    Fallback Off
}
