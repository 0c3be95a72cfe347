// A colour over everything, for the scripts' image filter tests.
Shader "Test/Paint" {
    Properties { _Color ("Paint", Color) = (1,1,1,1) }
    SubShader { Pass { ZTest Always Cull Off ZWrite Off Color [_Color] } }
}
