// Widgets: writes only depth, where the texture is not transparent, so that the widgets drawn after it hide what lies
// behind them. A panel's batches draw it first when the panel asks for a depth pass.
Shader "Widgets/Depth" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Lighting Off
        Cull Off
        ZWrite On
        ColorMask 0
        Fog { Mode Off }
        AlphaTest Greater 0.01
        Pass {
            SetTexture [_MainTex] { combine texture }
        }
    }
}
