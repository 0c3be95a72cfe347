// Widgets: the texture times vertex colour, blended by its alpha. The panels' batches draw with it when they do not
// clip; "Widgets/Unlit Colored (HardClip)" and "Widgets/Unlit Colored (SoftClip)" are its clipping forms.
Shader "Widgets/Unlit Colored" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Lighting Off
        Cull Off
        ZWrite Off
        Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        BindChannels {
            Bind "vertex", vertex
            Bind "color", color
            Bind "TexCoord", texcoord
        }
        Pass {
            SetTexture [_MainTex] { combine texture * primary }
        }
    }
}
