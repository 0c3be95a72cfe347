// Copies a texture onto the target as it is: no depth, no culling, no fog.
Shader "Hidden/BlitCopy" {
    Properties { _MainTex ("Texture", any) = "" {} }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off
            Fog { Mode Off }
            SetTexture [_MainTex] { combine texture }
        }
    }
    Fallback Off
}
