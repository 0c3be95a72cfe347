// Three stages: the base texture times the tint, plus the detail texture, then halved in alpha only.
Shader "Test/Combiner" {
    Properties {
        _MainTex ("Base", 2D) = "white" {}
        _Detail ("Detail", 2D) = "black" {}
        _Tint ("Tint", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Pass {
            Cull Off
            SetTexture [_MainTex] { constantColor [_Tint] combine texture * constant }
            SetTexture [_Detail] { combine previous + texture }
            SetTexture [_Detail] { constantColor (0, 0, 0, 0.5) combine previous, previous * constant }
        }
    }
}
