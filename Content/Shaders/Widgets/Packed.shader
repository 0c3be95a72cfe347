// Widgets: text from a packed glyph page, whose four channels each hold glyphs of their own. A vertex colour carries
// its glyph's channel as a lift above one half in that channel, over the text colour scaled to below one half; the
// channel gives the alpha and the colour is the one the lift was added to. "Widgets/Packed Colored (HardClip)" and
// "Widgets/Packed Colored (SoftClip)" are its clipping forms.
Shader "Widgets/Packed Colored" {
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
    lowp vec4 mask = step(vec4(0.5), vertexColor);
    vec4 tint = (vertexColor - mask * 0.51) / 0.49;
    vec4 c = vec4(tint.rgb, dot(texture2D(_MainTex, textureCoordinate), mask) * tint.a);
    gl_FragColor = c;
}
#endif
"
                }
            }
        }
    }
}
