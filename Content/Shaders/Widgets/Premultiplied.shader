// Widgets: the texture times vertex colour for textures whose colours carry their alpha already. The panels' batches
// draw with it when they do not clip; "Widgets/Premultiplied Colored (HardClip)" and "Widgets/Premultiplied Colored
// (SoftClip)" are its clipping forms.
Shader "Widgets/Premultiplied Colored" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Lighting Off
        Cull Off
        ZWrite Off
        Fog { Mode Off }
        Blend One OneMinusSrcAlpha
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
