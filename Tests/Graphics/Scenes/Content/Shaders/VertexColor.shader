// The colours of the mesh's vertices, as they are.
Shader "Test/VertexColor" {
    SubShader {
        Pass {
            Cull Off
            BindChannels { Bind "Vertex", vertex Bind "Color", color }
            SetTexture [_Dummy] { combine primary }
        }
    }
}
