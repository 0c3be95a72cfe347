// The shader of new objects: a texture tinted by a colour and lit per vertex.
Shader "Diffuse" {
    Properties {
        _Color ("Main Color", Color) = (1,1,1,1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Name "BASE"
            Tags { "LightMode" = "Vertex" }
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary double, texture * primary }
        }
    }
}
