Shader "Test/Detail" {
    Properties {
        _Color ("Main Color", Color) = (1, 0.5, 0.25)
        _MainTex ("Base (RGB)", 2D) = "white" { }
        _Detail ("Detail (RGB)", 2D) = "gray" { }
        _Glow ("Glow", Vector) = (0, 1, 2, 3)
        _Shininess ("Shininess", Range (0.01, 1)) = 0.1
        _Strength ("Strength", Float) = 2
    }
    SubShader {
        Tags { "Queue" = "Transparent+1" "IgnoreProjector" = "TRUE" }
        Pass {
            Name "Base"
            Material { Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] }
            Lighting On
            Blend SrcAlpha OneMinusSrcAlpha
            SetTexture [_MainTex] { constantColor [_Color] combine texture * primary DOUBLE, texture * constant }
            SetTexture [_Detail] { combine previous * texture Double, previous }
        }
    }
}
