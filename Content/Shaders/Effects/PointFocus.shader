// Draws the eye to one point of the screen: the image is smeared along the lines towards the centre (a share of the
// screen) and darkened away from it, both more with a greater strength.
Shader "Effects/Point Focus" {
    Properties {
        _MainTex ("Image", 2D) = "white" {}
        _Centre ("Centre (screen share)", Vector) = (0.5, 0.5, 0, 0)
        _Strength ("Strength", Float) = 1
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
uniform highp vec4 _Centre;
uniform highp float _Strength;
void main()
{
    highp vec2 toCentre = _Centre.xy - textureCoordinate;
    highp float reach = min(_Strength, 5.0) * 0.04;
    lowp vec4 sum = vec4(0.0);
    for (int i = 0; i < 6; ++i)
        sum += texture2D(_MainTex, textureCoordinate + toCentre * reach * float(i));
    highp float shade = clamp(1.0 - dot(toCentre, toCentre) * _Strength * 2.0, 0.0, 1.0);
    gl_FragColor = vec4(sum.rgb / 6.0 * shade, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
