// White, lit by the vertex lights.
Shader "Test/Lit" {
    SubShader {
        Pass {
            Cull Off
            Material { Diffuse (1, 1, 1, 1) }
            Lighting On
        }
    }
}
