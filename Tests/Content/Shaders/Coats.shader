// Two coats over everything: red, then blue added, for the tests of blits that draw one pass or all.
Shader "Test/Coats" {
    SubShader {
        Pass { ZTest Always Cull Off ZWrite Off Color (1,0,0,1) }
        Pass { ZTest Always Cull Off ZWrite Off Blend One One Color (0,0,1,1) }
    }
}
