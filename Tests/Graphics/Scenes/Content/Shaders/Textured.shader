// The texture as it is, blended by its alpha over what lies behind.
Shader "Test/Textured" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Pass {
            Cull Off
            Blend SrcAlpha OneMinusSrcAlpha
            SetTexture [_MainTex] { combine texture }
        }
    }
}
