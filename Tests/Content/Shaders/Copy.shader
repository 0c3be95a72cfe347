// The texture as it is, both sides, for the scripts' blit tests.
Shader "Test/Copy" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader { Pass { ZTest Always Cull Off ZWrite Off SetTexture [_MainTex] { combine texture } } }
}
