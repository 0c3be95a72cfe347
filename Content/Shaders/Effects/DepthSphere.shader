// A see-through sphere that lights up where it cuts through the scene: each fragment compares its own depth with the
// camera's depth texture and is brightest where the two meet, within a tenth of the sphere's radius. The colour and
// the sphere (world centre, radius) come from its driver.
Shader "Effects/Depth Sphere" {
    Properties {
        _Color ("Colour", Color) = (1, 1, 1, 1)
        _Sphere ("Centre and radius", Vector) = (0, 0, 0, 1)
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Lighting Off
        Cull Off
        ZWrite Off
        Fog { Mode Off }
        Blend SrcAlpha One
        Pass {
            // Its vertices lie where the model-view-projection matrix puts them: the camera can tell what it covers.
            Tags { "Placement" = "ModelViewProjection" }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
varying highp vec4 clipPosition;
varying highp float eyeDepth;
#ifdef VERTEX
attribute vec4 velto_Vertex;
uniform highp mat4 velto_MatrixMVP;
uniform highp mat4 velto_MatrixMV;
void main()
{
    clipPosition = velto_MatrixMVP * velto_Vertex;
    eyeDepth = -(velto_MatrixMV * velto_Vertex).z;
    gl_Position = clipPosition;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform highp mat4 velto_MatrixP;
uniform lowp vec4 _Color;
uniform highp vec4 _Sphere;
void main()
{
    vec2 screen = clipPosition.xy / clipPosition.w * 0.5 + 0.5;
    float depth = texture2D(_CameraDepthTexture, screen).r * 2.0 - 1.0;
    float sceneDepth = velto_MatrixP[3][2] / (depth + velto_MatrixP[2][2]);
    float band = max(_Sphere.w * 0.1, 0.0001);
    float meet = 1.0 - clamp(abs(sceneDepth - eyeDepth) / band, 0.0, 1.0);
    gl_FragColor = vec4(_Color.rgb, _Color.a * (0.15 + 0.85 * meet));
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
