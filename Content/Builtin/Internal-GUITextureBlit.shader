// GUI textures drawn as they are, over what lies below them: their colour tinted, nothing blended.
Shader "Hidden/Internal-GUITextureBlit" {
    Properties { _MainTex ("Texture", any) = "" {} }
    SubShader {
        Tags { "ForceSupported" = "True" "RenderType" = "Overlay" }
        Lighting Off
        Blend Off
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
