// Draws opaque objects into the camera's depth texture: depth only, no colour.
Shader "Hidden/Camera-DepthTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Fog { Mode Off }
            ColorMask 0
        }
    }
    Fallback Off
}
