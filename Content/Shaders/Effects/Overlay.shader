// Lays a texture over the image: its colour, weighted by its alpha and a fifth of the strength, is added. The speed
// sets how often it repeats across the screen (a third of the speed, at least once).
Shader "Effects/Overlay" {
    Properties {
        _MainTex ("Image", 2D) = "white" {}
        _OverlayTex ("Overlay", 2D) = "black" {}
        _Speed ("Speed", Float) = 3
        _Strength ("Strength", Float) = 5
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
uniform sampler2D _OverlayTex;
uniform highp float _Speed;
uniform highp float _Strength;
void main()
{
    highp float repeats = max(_Speed / 3.0, 1.0);
    lowp vec4 overlay = texture2D(_OverlayTex, fract(textureCoordinate * repeats));
    lowp vec4 image = texture2D(_MainTex, textureCoordinate);
    gl_FragColor = vec4(clamp(image.rgb + overlay.rgb * overlay.a * _Strength * 0.2, 0.0, 1.0), 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
