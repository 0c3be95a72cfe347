// The tangents of the particles' vertices as colours: red from x, green from y and blue from w, each taken from
// [-1, 1] to [0, 1].
Shader "Test/ParticleTangent" {
    SubShader {
        Pass {
            Cull Off
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "tangent" TexCoord2
                    "!!GLES
varying mediump vec4 tangentColor;
#ifdef VERTEX
attribute vec4 velto_Vertex;
attribute vec4 velto_MultiTexCoord2;
uniform highp mat4 velto_MatrixMVP;
void main()
{
    gl_Position = velto_MatrixMVP * velto_Vertex;
    tangentColor = vec4(velto_MultiTexCoord2.xyw * 0.5 + 0.5, 1.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
void main()
{
    gl_FragColor = tangentColor;
}
#endif
"
                }
            }
        }
    }
}
