// A full-screen copy of the source, tinted by a colour: what an image effect draws with.
Shader "Test/TintBlit" {
    Properties { _MainTex ("Base", 2D) = "white" {} _Color ("Tint", Color) = (1, 1, 1, 1) }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
        }
    }
}
