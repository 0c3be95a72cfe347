using System;
using Glimmer;
using VeltoEngine;

namespace Game.Tests.Effects
{
// Effects of one layer, made from code and initialised, for tests that drive layers, nodes and emitters by hand.
public static class TestLayers
{
    public static Material PlainMaterial(string name)
    {
        var material = new Material(Shader.Find("Effects/Alpha Blended"));
        material.name = name;
        return material;
    }

    // A layer of `maxNodes` mesh-copy nodes (so that they have a render object of their own) set up by `setup`
    // before its effect initialises.
    public static ParticleLayer Build(int maxNodes, Action<ParticleLayer> setup)
    {
        EffectComponent effect;
        ParticleLayer layer = EffectStage.NewLayer("Effect", PlainMaterial("Plain"), out effect);
        layer.maxNodes = maxNodes;
        layer.renderKind = ParticleLayer.kMeshCopy;
        layer.copyMesh = EffectStage.FlatSquare(0.5f);
        layer.anchor = layer.transform;
        if (setup != null)
            setup(layer);
        effect.Initialize();
        effect.ResetEffect();
        return layer;
    }

    // What was logged since the capture began, but for the search for a camera, which these layers have none of.
    public static string[] Complaints()
    {
        return System.Array.FindAll(VeltoEngine.Testing.Play.LoggedMessages(), m => !m.StartsWith("No camera"));
    }

    public static int ActiveCount(ParticleLayer layer)
    {
        int count = 0;
        foreach (ParticleNode node in layer.activeNodes)
        {
            if (node != null)
                ++count;
        }
        return count;
    }

    public static ParticleNode Node(ParticleLayer layer, int index)
    {
        return layer.idleNodes[index] ?? layer.activeNodes[index];
    }
}
}
