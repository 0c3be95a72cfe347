// Shows what lay behind at half its brightness, grabbed once a frame for every object that draws with it.
Shader "Test/GrabNamed" {
    Properties { _Color ("Color", Color) = (0.5, 0.5, 0.5, 1) }
    SubShader {
        Tags { "Queue" = "Transparent" }
        GrabPass { "_Behind" }
        Pass {
            Cull Off
            SetTexture [_Behind] { constantColor [_Color] combine texture * constant }
        }
    }
}
