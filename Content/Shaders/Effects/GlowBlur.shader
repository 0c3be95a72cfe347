// One tap of the glow's blur: the multi-tap blit draws once for each of its four offsets, and each draw adds its tap
// weighted by the main colour's alpha, so the four together spread and brighten the image. The target starts black.
Shader "Effects/Glow Blur" {
    Properties {
        _MainTex ("Image", 2D) = "white" {}
        _Color ("Tap weight (A)", Color) = (1, 1, 1, 0.25)
    }
    SubShader {
        ZTest Always Cull Off ZWrite Off
        Fog { Mode Off }
        Blend SrcAlpha One
        Pass {
            // Its vertices lie where the model-view-projection matrix puts them: the camera can tell what it covers.
            Tags { "Placement" = "ModelViewProjection" }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    "!!GLES
varying mediump vec2 textureCoordinate;
#ifdef VERTEX
attribute vec4 velto_Vertex;
attribute vec4 velto_MultiTexCoord0;
uniform highp mat4 velto_MatrixMVP;
void main()
{
    gl_Position = velto_MatrixMVP * velto_Vertex;
    textureCoordinate = velto_MultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
void main()
{
    gl_FragColor = vec4(texture2D(_MainTex, textureCoordinate).rgb, _Color.a);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
