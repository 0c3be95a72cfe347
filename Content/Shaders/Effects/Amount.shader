// Drains the colour from the image: at amount 0 it is as it was, at 1 grey, in between a mix.
Shader "Effects/Amount" {
    Properties {
        _MainTex ("Image", 2D) = "white" {}
        _Amount ("Amount", Float) = 0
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
uniform highp float _Amount;
void main()
{
    lowp vec4 image = texture2D(_MainTex, textureCoordinate);
    lowp float grey = dot(image.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(mix(image.rgb, vec3(grey), clamp(_Amount, 0.0, 1.0)), 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
