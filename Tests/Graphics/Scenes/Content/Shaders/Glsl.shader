// A GLSL program in two variants: green, or red when the material enables TINT_RED. Devices without GLSL fall back
// to one flat colour.
Shader "Test/Glsl" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Keywords { }
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 velto_Vertex;
uniform mat4 velto_MatrixMVP;
void main() { gl_Position = velto_MatrixMVP * velto_Vertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
"
                }
                SubProgram "gles " {
                    Keywords { "TINT_RED" }
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 velto_Vertex;
uniform mat4 velto_MatrixMVP;
void main() { gl_Position = velto_MatrixMVP * velto_Vertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
"
                }
            }
        }
    }
    Fallback "Test/Flat"
}
