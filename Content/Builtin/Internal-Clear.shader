// Fills the target with the colour of the pass, for clears that draw a quad.
Shader "Hidden/Internal-Clear" {
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite On
            Fog { Mode Off }
            Color [_Color]
        }
    }
    Fallback Off
}
