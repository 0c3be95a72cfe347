using System;
using VeltoEngine;
using Object = VeltoEngine.Object;
using Random = VeltoEngine.Random;

namespace Glimmer
{
// One layer of an effect: a fixed set of nodes, an emitter and the settings that say how the nodes look, start, move
// and end. Its effect gives it each frame's time; it starts as many idle nodes as the emitter asks for and ticks every
// node in use. Node i lives in slot i of either the idle or the in-use array, never both, and nodes are visited in
// index order. Nothing is made or destroyed after the nodes are built. Main thread only.
public partial class ParticleLayer : MonoBehaviour
{
    [NonSerialized] public SharedMeshBuffer meshBuffer;
    [NonSerialized] public NodeEmitter emitter;
    [NonSerialized] public ParticleNode[] idleNodes;
    [NonSerialized] public ParticleNode[] activeNodes;
    [NonSerialized] public int idleCount;
    [NonSerialized] public Camera layerCamera;
    [NonSerialized] public EffectComponent owner;
    // The UV rectangle every node starts with, worked out when the modifiers are built.
    [NonSerialized] public Vector2 nodeUvOrigin;
    [NonSerialized] public Vector2 nodeUvSize = new Vector2(1f, 1f);
    bool reportedNoCamera;
    // Settings that cannot work are reported once a layer, not every frame.
    [NonSerialized] public bool reportedCollisionKind;
    [NonSerialized] public bool reportedFieldShape;

    public void StartLayer()
    {
        FindLayerCamera();
        BuildNodes();
    }

    public void FindLayerCamera()
    {
        int mask = 1 << (gameObject.layer & 31);
        Object[] cameras = Object.FindSceneObjectsOfType(typeof(Camera));
        for (int i = 0; i < cameras.Length; ++i)
        {
            var camera = cameras[i] as Camera;
            if (camera != null && (camera.cullingMask & mask) != 0)
            {
                layerCamera = camera;
                reportedNoCamera = false;
                return;
            }
        }
        // The search goes on every update until a camera is found; saying so once is enough.
        if (!reportedNoCamera)
            DebugLog.LogError("No camera draws the layer of effect layer " + name);
        reportedNoCamera = true;
    }

    public void BuildNodes()
    {
        if (transform.parent != null)
            owner = transform.parent.GetComponent<EffectComponent>();
        if (owner == null)
            DebugLog.LogError("Effect layer " + name + " has no effect above it");
        if (anchor == null)
        {
            DebugLog.LogWarning("Effect layer " + name + " has no anchor; it follows itself");
            anchor = transform;
        }
        if (maxNodes < 0)
        {
            DebugLog.LogWarning("Effect layer " + name + " asks for " + maxNodes + " nodes; it gets none");
            maxNodes = 0;
        }
        idleNodes = new ParticleNode[maxNodes];
        activeNodes = new ParticleNode[maxNodes];
        for (int i = 0; i < maxNodes; ++i)
        {
            var node = new ParticleNode(i, anchor, followAnchor, this);
            node.Modifiers = BuildModifiers(node);
            AttachRenderObject(node);
            idleNodes[i] = node;
        }
        idleCount = maxNodes;
        emitter = new NodeEmitter(this);
    }

    public bool isBuilt
    {
        get { return idleNodes != null; }
    }

    public void UpdateLayer(float deltaTime)
    {
        if (!isBuilt)
            return;
        if (layerCamera == null)
        {
            FindLayerCamera();
            SetCameraOnNodes(layerCamera);
        }
        int n = emitter.EmitCount(deltaTime);
        BillboardQuad.BeginSharedViewerPose();
        try
        {
            StartNodes(n);
            for (int i = 0; i < maxNodes; ++i)
            {
                ParticleNode node = activeNodes[i];
                if (node != null)
                    node.Tick(deltaTime);
            }
        }
        finally
        {
            BillboardQuad.EndSharedViewerPose();
        }
    }

    void StartNodes(int n)
    {
        int launched = 0;
        for (int i = 0; i < maxNodes && launched < n; ++i)
        {
            ParticleNode node = idleNodes[i];
            if (node == null)
                continue;
            TakeNode(node);
            ++launched;
            emitter.PlaceNode(node);
            LaunchNode(node, speedRandom);
        }
    }

    // The start values in the order they are drawn: life, direction, speed, rotation, width and height factors.
    void LaunchNode(ParticleNode node, bool randomSpeed)
    {
        float life = endlessLife ? -1f : Random.Range(lifeLow, lifeHigh);
        Vector3 launchDirection = emitter.PickDirection(node).normalized;
        float launchSpeed = randomSpeed ? Random.Range(speedLow, speedHigh) : speed;
        int rotation = Random.Range(rotationLow, rotationHigh);
        float scaleX = Random.Range(scaleXLow, scaleXHigh);
        float scaleY = Random.Range(scaleYLow, scaleYHigh);
        node.Launch(launchDirection, launchSpeed, life, rotation, scaleX, scaleY, startColor, nodeUvOrigin, nodeUvSize);
    }

    // One node at a given place, always at the plain `speed`.
    public ParticleNode EmitOneAt(Vector3 position)
    {
        if (!isBuilt)
            return null;
        for (int i = 0; i < maxNodes; ++i)
        {
            ParticleNode node = idleNodes[i];
            if (node == null)
                continue;
            TakeNode(node);
            node.PlaceAt(position);
            LaunchNode(node, false);
            return node;
        }
        return null;
    }

    public void TakeNode(ParticleNode node)
    {
        if (idleCount == 0)
            DebugLog.LogError("Effect layer " + name + " has no idle node to take");
        if (idleNodes[node.index] == null)
            return;
        activeNodes[node.index] = node;
        idleNodes[node.index] = null;
        --idleCount;
    }

    public void ReleaseNode(ParticleNode node)
    {
        if (idleCount == maxNodes)
            DebugLog.LogError("Effect layer " + name + " has no node in use to release");
        if (activeNodes[node.index] == null)
            return;
        idleNodes[node.index] = node;
        activeNodes[node.index] = null;
        ++idleCount;
    }

    public void ResetLayer()
    {
        if (!isBuilt)
            return;
        for (int i = 0; i < maxNodes; ++i)
        {
            ParticleNode node = activeNodes[i];
            if (node == null)
                continue;
            node.Recycle();
            ReleaseNode(node);
        }
        emitter.Rearm();
    }

    public void StopEmitting()
    {
        if (!isBuilt)
            return;
        if (endlessLife)
        {
            for (int i = 0; i < maxNodes; ++i)
            {
                if (activeNodes[i] != null)
                    activeNodes[i].Retire();
            }
        }
        emitter.Halt();
    }

    // True once no node is in use and the emission is over; a layer that emits by distance never finishes.
    public bool IsFinished(float deltaTime)
    {
        if (!isBuilt || idleCount != maxNodes)
            return false;
        switch (emissionMode)
        {
        case NodeEmitter.kByRate:
            return emitter.loopsLeft == 0f;
        case NodeEmitter.kByCurve:
            return emitter.curveDone;
        default:
            return false;
        }
    }

    public void SetAnchor(Transform anchor)
    {
        this.anchor = anchor;
        ForEachNode(node => node.anchor = anchor);
    }

    // A plain walk: while no camera is found the layer hands one out every frame, and that must not allocate.
    public void SetCameraOnNodes(Camera camera)
    {
        if (!isBuilt)
            return;
        for (int i = 0; i < maxNodes; ++i)
        {
            ParticleNode node = idleNodes[i] ?? activeNodes[i];
            if (node != null)
                node.AttachCamera(camera);
        }
    }

    public void SetCollisionTarget(Transform target)
    {
        if (!collisionEnabled)
        {
            DebugLog.LogError("Effect layer " + name + " does not collide, so it takes no collision target");
            return;
        }
        collisionTarget = target;
    }

    public void SetPullTarget(Transform target)
    {
        if (!pullEnabled || pullMode == (int)PullMode.AlongDirection)
        {
            DebugLog.LogWarning("Effect layer " + name + " does not pull towards a target");
            return;
        }
        ForEachNode(node =>
        {
            for (int i = 0; i < node.modifiers.Count; ++i)
            {
                var pull = node.modifiers[i] as PullModifier;
                if (pull != null && pull.kind == ModifierKind.Pull)
                    pull.SetTarget(target);
            }
        });
    }

    public void SetNodeScale(float x, float y)
    {
        ForEachNode(node => node.scale = new Vector2(x, y));
    }

    // Idle and in-use nodes alike, in index order.
    void ForEachNode(Action<ParticleNode> action)
    {
        if (!isBuilt)
            return;
        for (int i = 0; i < maxNodes; ++i)
        {
            ParticleNode node = idleNodes[i] ?? activeNodes[i];
            if (node != null)
                action(node);
        }
    }
}
}
