// The first step of the glow: the image, shrunk by the blit, times the tint in the main colour.
Shader "Effects/Glow Downsample" {
    Properties {
        _MainTex ("Image", 2D) = "white" {}
        _Color ("Tint", Color) = (1, 1, 1, 1)
    }
    SubShader {
        ZTest Always Cull Off ZWrite Off
        Fog { Mode Off }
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
    gl_FragColor = texture2D(_MainTex, textureCoordinate) * _Color;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
