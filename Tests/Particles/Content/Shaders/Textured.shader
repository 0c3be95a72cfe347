// The texture at the particles' sheet coordinates, as it is.
Shader "Test/ParticleTextured" {
    Properties { _MainTex ("Sheet", 2D) = "white" {} }
    SubShader {
        Pass {
            Cull Off
            ZWrite Off
            SetTexture [_MainTex] { combine texture }
        }
    }
}
