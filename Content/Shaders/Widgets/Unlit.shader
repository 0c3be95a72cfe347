// Widgets: the texture times vertex colour, blended by its alpha. The panels' batches draw with it when they do not
// clip; "Widgets/Unlit Colored (HardClip)" and "Widgets/Unlit Colored (SoftClip)" are its clipping forms.
Shader "Widgets/Unlit Colored" {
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
            // Its vertices lie where the model-view-projection matrix puts them, its alpha is the main texture's
            // times the vertex colour's, and it samples the main texture at the first texture coordinates as they
            // are: the camera can tell what it covers, where it is opaque and where it magnifies its texture.
            Tags { "Placement" = "ModelViewProjection" "SourceAlpha" = "TextureTimesVertex" "MainTexCoords" = "TexCoord0" }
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
