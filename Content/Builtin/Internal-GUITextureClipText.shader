// Text of the GUI clipped to a rectangle: the font texture gives coverage, the vertex colour the colour, and a
// second texture the clip mask in its alpha.
Shader "Hidden/Internal-GUITextureClipText" {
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
            SetTexture [_MainTex] { combine primary, primary * texture alpha }
            SetTexture [_GUIClipTexture] { matrix [_GUIClipTextureMatrix] combine previous, previous * texture alpha }
        }
    }
}
