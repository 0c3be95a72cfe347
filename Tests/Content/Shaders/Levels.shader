// Two levels of detail, told apart by their queues: the detailed one draws with the transparent things.
Shader "Test/Levels" {
    SubShader { LOD 200 Tags { "Queue" = "Transparent" } Pass { } }
    SubShader { LOD 100 Pass { } }
}
