// The normals of the particles' vertices as colours: red, green and blue from x, y and z, each taken from [-1, 1] to
// [0, 1].
Shader "Test/ParticleNormal" {
    SubShader {
        Pass {
            Cull Off
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    "!!GLES
varying mediump vec4 normalColor;
#ifdef VERTEX
attribute vec4 velto_Vertex;
attribute vec3 velto_Normal;
uniform highp mat4 velto_MatrixMVP;
void main()
{
    gl_Position = velto_MatrixMVP * velto_Vertex;
    normalColor = vec4(velto_Normal * 0.5 + 0.5, 1.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
void main()
{
    gl_FragColor = normalColor;
}
#endif
"
                }
            }
        }
    }
}
