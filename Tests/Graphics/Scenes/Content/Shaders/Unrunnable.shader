// A program for another kind of device only, so that no subshader runs here and the fall-back draws.
Shader "Test/Unrunnable" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Pass {
            Program "vp" { SubProgram "d3d9 " { Bind "vertex" Vertex "vs_2_0 dcl_position v0 mov oPos, v0" } }
        }
    }
    Fallback "Test/Flat"
}
