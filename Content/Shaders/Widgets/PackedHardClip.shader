// Widgets: "Widgets/Packed Colored" cut at the panel's rectangle. The main texture's scale and offset carry the mapping
// from the batch's own coordinates to the clip square -1..1; they never move the texture coordinates.
Shader "Widgets/Packed Colored (HardClip)" {
    Properties {
        _MainTex ("Packed glyphs (one glyph set a channel)", 2D) = "black" {}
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
    lowp vec4 mask = step(vec4(0.5), vertexColor);
    vec4 tint = (vertexColor - mask * 0.51) / 0.49;
    vec4 c = vec4(tint.rgb, dot(texture2D(_MainTex, textureCoordinate), mask) * tint.a);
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
