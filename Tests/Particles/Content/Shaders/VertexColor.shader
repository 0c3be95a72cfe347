// The colours of the particles' vertices, as they are, on top of what is there.
Shader "Test/ParticleVertexColor" {
    SubShader {
        Pass {
            Cull Off
            ZWrite Off
            BindChannels { Bind "Vertex", vertex Bind "Color", color }
            SetTexture [_Dummy] { combine primary }
        }
    }
}
