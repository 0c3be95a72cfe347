// Shows the camera's depth texture across the mesh's texture coordinates, over everything.
Shader "Test/ShowDepth" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off
            ZTest Always
            ZWrite Off
            SetTexture [_CameraDepthTexture] { combine texture }
        }
    }
}
