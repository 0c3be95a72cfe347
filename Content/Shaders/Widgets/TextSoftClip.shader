// Widgets: "Widgets/Text" clipped to the panel's rectangle, its edges fading out. The main texture's scale and offset
// carry the mapping from the batch's own coordinates to the clip square -1..1; _ClipSharpness says how steeply each
// axis fades.
Shader "Widgets/Text (SoftClip)" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" {}
        _ClipSharpness ("Edge sharpness", Vector) = (1000, 1000, 0, 0)
    }
    SubShader {
        Tags { "Queue" = "Transparent+1" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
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
uniform highp vec4 _ClipSharpness;
void main()
{
    vec4 c = vec4(vertexColor.rgb, texture2D(_MainTex, textureCoordinate).a * vertexColor.a);
    vec2 edge = (vec2(1.0) - abs(clipPosition)) * _ClipSharpness.xy;
    float f = clamp(min(edge.x, edge.y), 0.0, 1.0);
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
