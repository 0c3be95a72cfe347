// Screen-space textures of the GUI layer, tinted by their colour and blended over the image.
Shader "Hidden/Internal-GUITexture" {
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
            SetTexture [_MainTex] { combine primary * texture double, primary * texture double }
        }
    }
}
