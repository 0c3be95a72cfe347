// Looks the cubemap up along a direction that the square's texture coordinates sweep from (-2, -2) to (2, 2) across,
// at depth _Facing: the faces of the sides in the outer quarters, that of +Z or -Z in the middle.
Shader "Test/CubeLookup" {
    Properties {
        _Cube ("Cube", Cube) = "white" {}
        _Facing ("Facing", Float) = 1
    }
    SubShader {
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    "!!GLES
varying highp vec3 direction;
#ifdef VERTEX
attribute vec4 velto_Vertex;
attribute vec4 velto_MultiTexCoord0;
uniform mat4 velto_MatrixMVP;
uniform float _Facing;
void main() {
    gl_Position = velto_MatrixMVP * velto_Vertex;
    direction = vec3(velto_MultiTexCoord0.xy * 4.0 - 2.0, _Facing);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _Cube;
void main() { gl_FragColor = textureCube(_Cube, direction); }
#endif
"
                }
            }
        }
    }
}
