// Shows what lies behind at half its brightness, grabbed again for every object that draws with it.
Shader "Test/Grab" {
    Properties { _Color ("Color", Color) = (0.5, 0.5, 0.5, 1) }
    SubShader {
        Tags { "Queue" = "Transparent" }
        GrabPass { }
        Pass {
            Cull Off
            SetTexture [_GrabTexture] { constantColor [_Color] combine texture * constant }
        }
    }
}
