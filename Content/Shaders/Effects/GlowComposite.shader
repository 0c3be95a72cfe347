// The last step of the glow: the blurred image added onto the plain copy of the image, weighted by the main colour's
// alpha.
Shader "Effects/Glow Composite" {
    Properties {
        _MainTex ("Blurred image", 2D) = "black" {}
        _Color ("Weight (A)", Color) = (1, 1, 1, 1)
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
