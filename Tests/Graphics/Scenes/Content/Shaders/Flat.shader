// One colour, fogged as the scene asks.
Shader "Test/Flat" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Pass {
            Cull Off
            SetTexture [_Dummy] { constantColor [_Color] combine constant }
        }
    }
}
