// GUI textures clipped to a rectangle: a second texture holds the clip mask in its alpha, reached through a
// texture matrix that maps screen positions into it.
Shader "Hidden/Internal-GUITextureClip" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
        _GUIClipTexture ("Clip Texture", 2D) = "white" { TexGen EyeLinear }
    }
    SubShader {
        Tags { "ForceSupported" = "True" "RenderType" = "Overlay" }
        Lighting Off
        Blend SrcAlpha OneMinusSrcAlpha
        Cull Off ZWrite Off Fog { Mode Off } ZTest Always
        BindChannels {
            Bind "vertex", vertex
            Bind "color", color
            Bind "TexCoord", texcoord
        }
        Pass {
            SetTexture [_MainTex] { combine primary * texture }
            SetTexture [_GUIClipTexture] { matrix [_GUIClipTextureMatrix] combine previous, previous * texture alpha }
        }
    }
}
