// GUI textures drawn as they are, with their colour as a tint and their alpha as coverage.
Shader "Hidden/Internal-GUITextureBlit" {
    Properties { _MainTex ("Texture", any) = "" {} }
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
        }
    }
}
