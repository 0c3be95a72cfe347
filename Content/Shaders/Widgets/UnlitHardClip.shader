// Widgets: "Widgets/Unlit Colored" clipped to the panel's rectangle, with sharp edges. The main texture's scale and
// offset carry the mapping from the batch's own coordinates to the clip square -1..1; they never move the texture
// coordinates.
Shader "Widgets/Unlit Colored (HardClip)" {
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
varying highp vec2 clipPosition;
#ifdef VERTEX
attribute vec4 velto_Vertex;
attribute vec4 velto_Color;
attribute vec4 velto_MultiTexCoord0;
uniform highp mat4 velto_MatrixMVP;
uniform highp vec4 _MainTex_ST;
void main()
{
    gl_Position = velto_MatrixMVP * velto_Vertex;
    vertexColor = velto_Color;
    textureCoordinate = velto_MultiTexCoord0.xy;
    clipPosition = velto_Vertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
void main()
{
    vec4 c = texture2D(_MainTex, textureCoordinate) * vertexColor;
    vec2 inside = step(abs(clipPosition), vec2(1.0));
    float f = inside.x * inside.y;
    c.a *= f;
    gl_FragColor = c;
}
#endif
"
                }
            }
        }
    }
}
