// Effects: particles drawn as their texture times vertex colour, blended by alpha. The effects' shared meshes carry
// a colour per vertex, clear for nodes at rest, so a resting node draws nothing.
Shader "Effects/Alpha Blended" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Lighting Off
        Cull Off
        ZWrite Off
        Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        Pass {
            // Its vertices lie where the model-view-projection matrix puts them: the camera can tell what it covers.
            Tags { "Placement" = "ModelViewProjection" }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    "!!GLES
varying lowp vec4 vertexColor;
varying mediump vec2 textureCoordinate;
#ifdef VERTEX
attribute vec4 velto_Vertex;
attribute vec4 velto_Color;
attribute vec4 velto_MultiTexCoord0;
uniform highp mat4 velto_MatrixMVP;
void main()
{
    gl_Position = velto_MatrixMVP * velto_Vertex;
    vertexColor = velto_Color;
    textureCoordinate = velto_MultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
void main()
{
    gl_FragColor = texture2D(_MainTex, textureCoordinate) * vertexColor;
}
#endif
"
                }
            }
        }
    }
}
