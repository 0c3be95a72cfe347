Shader "Test/FogProgram" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Pass {
            Tags { "LightMode" = "ForwardBase" }
            Program "vp" {
                SubProgram "gles " {
                    Keywords { }
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    Matrix 0 [glstate_matrix_mvp]
                    Vector 4 [_MainTex_ST]
                    "!!GLES
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }"
                }
                SubProgram "gles " {
                    Keywords { "FOG_ON" }
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    Bind "color" Color
                    Vector 5 [_FogTint]
                    "!!GLES
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; /* fog */ }"
                }
            }
            Program "fp" {
                SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES fragment" }
                SubProgram "gles " { Keywords { "FOG_ON" } SetTexture 0 [_MainTex] 2D "!!GLES fragment with fog" }
            }
        }
    }
    Fallback "Test/Detail"
}
