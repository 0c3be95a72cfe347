// A colour without texture, for the scripts' shader and material tests.
Shader "Test/Tint" {
    Properties {
        _Color ("Tint", Color) = (1,0.5,0,1)
        _Glow ("Glow", Float) = 0
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader { Pass { Color [_Color] } }
}
