using System;
using System.Collections.Generic;
using VeltoEngine;

namespace Glimmer
{
// The root of one effect. Its children with a particle layer are its layers and those with a timed action its actions;
// it finds them once, gives every material of its layers one mesh object and one shared mesh buffer, and then drives
// everything on its own clock: real time since start-up, scaled by the game's time scale unless told otherwise. The
// mesh objects stay at the world origin, unrotated, at the effect's scale, so the vertices the layers write are world
// positions. The rest of the game starts, moves, stops and hides the effect only through this component. Main thread
// only.
public partial class EffectComponent : MonoBehaviour
{
    public const string kMeshObjectPrefix = "EffectMesh ";

    public float effectDuration = -1f;
    public bool useUnscaledTime;
    public float meshScale = 1f;

    [NonSerialized] public Dictionary<string, SharedMeshBuffer> meshBuffers = new Dictionary<string, SharedMeshBuffer>();
    [NonSerialized] public List<ParticleLayer> layers = new List<ParticleLayer>();
    [NonSerialized] public List<GameObject> meshObjects = new List<GameObject>();
    [NonSerialized] public float effectTime;
    [NonSerialized] public bool initialized;
    [NonSerialized] public double lastRealtime;
    [NonSerialized] public double currentRealtime;

    // The timed actions' share of Initialize, Update, ResetEffect and Deactivate.
    partial void CreateActions();
    partial void UpdateActions(float deltaTime);
    partial void ResetActions();

    void Start()
    {
        if (!initialized)
            Initialize();
    }

    public static bool IsObjectActive(GameObject gameObject)
    {
        return gameObject.activeSelf;
    }

    public static void SetObjectActive(GameObject gameObject, bool active)
    {
        gameObject.SetActive(active);
    }

    void Update()
    {
        currentRealtime = Time.realtimeSinceStartup;
        float deltaTime = (float)(currentRealtime - lastRealtime);
        if (!useUnscaledTime)
            deltaTime *= Time.timeScale;
        effectTime += deltaTime;
        for (int i = 0; i < layers.Count; ++i)
        {
            ParticleLayer layer = layers[i];
            if (layer.startDelay < effectTime && IsObjectActive(layer.gameObject))
                layer.UpdateLayer(deltaTime);
        }
        UpdateActions(deltaTime);
        lastRealtime = currentRealtime;
    }

    void LateUpdate()
    {
        for (int i = 0; i < meshObjects.Count; ++i)
        {
            GameObject meshObject = meshObjects[i];
            if (meshObject == null)
                continue;
            meshObject.transform.position = Vector3.zero;
            meshObject.transform.rotation = Quaternion.identity;
        }
        foreach (SharedMeshBuffer buffer in meshBuffers.Values)
            buffer.Apply();
        if (effectDuration >= 0f && effectDuration < effectTime)
        {
            FinishEffect();
            return;
        }
        if (effectDuration < 0f && layers.Count > 0 && AllLayersFinished())
            FinishEffect();
    }

    bool AllLayersFinished()
    {
        for (int i = 0; i < layers.Count; ++i)
        {
            if (!layers[i].IsFinished(0f))
                return false;
        }
        return true;
    }

    public void Activate()
    {
        if (!initialized)
            Initialize();
        if (IsObjectActive(gameObject))
            return;
        foreach (Transform child in transform)
            SetObjectActive(child.gameObject, true);
        SetObjectActive(gameObject, true);
        ResetEffect();
    }

    public void Deactivate()
    {
        if (!IsObjectActive(gameObject))
            return;
        ResetActions();
        foreach (Transform child in transform)
            SetObjectActive(child.gameObject, false);
        SetObjectActive(gameObject, false);
    }

    public void ResetEffect()
    {
        effectTime = 0f;
        lastRealtime = Time.realtimeSinceStartup;
        for (int i = 0; i < layers.Count; ++i)
            layers[i].ResetLayer();
        ResetActions();
    }

    public void FinishEffect()
    {
        for (int i = 0; i < layers.Count; ++i)
            layers[i].ResetLayer();
        Deactivate();
        effectTime = 0f;
    }

    // Nothing happens to an effect that is not playing.
    public void StopEmission()
    {
        if (!IsObjectActive(gameObject))
            return;
        for (int i = 0; i < layers.Count; ++i)
            layers[i].StopEmitting();
    }

    public ParticleNode EmitAt(Vector3 position)
    {
        if (layers.Count == 0)
        {
            DebugLog.LogWarning("Effect " + name + " has no layer to emit from");
            return null;
        }
        if (layers.Count > 1)
            DebugLog.LogWarning("Effect " + name + " has several layers; only the first emits");
        return layers[0].EmitOneAt(position);
    }

    public void SetCamera(Camera camera)
    {
        for (int i = 0; i < layers.Count; ++i)
            layers[i].SetCameraOnNodes(camera);
    }

    public void SetAnchor(Transform anchor)
    {
        for (int i = 0; i < layers.Count; ++i)
            layers[i].SetAnchor(anchor);
    }

    public void SetDirection(Vector3 direction)
    {
        for (int i = 0; i < layers.Count; ++i)
            layers[i].direction = direction;
    }

    public void SetEmitterOffset(Vector3 offset)
    {
        for (int i = 0; i < layers.Count; ++i)
            layers[i].emitterOffset = offset;
    }

    public void SetCollisionTarget(Transform target)
    {
        for (int i = 0; i < layers.Count; ++i)
        {
            if (layers[i].collisionEnabled)
                layers[i].SetCollisionTarget(target);
        }
    }

    public void SetCollisionTargetOf(Transform target, string layerName)
    {
        for (int i = 0; i < layers.Count; ++i)
        {
            if (layers[i].collisionEnabled && layers[i].gameObject.name == layerName)
                layers[i].SetCollisionTarget(target);
        }
    }

    public void SetPullTarget(Transform target)
    {
        for (int i = 0; i < layers.Count; ++i)
        {
            if (layers[i].pullEnabled)
                layers[i].SetPullTarget(target);
        }
    }

    public void SetPullTargetOf(Transform target, string layerName)
    {
        for (int i = 0; i < layers.Count; ++i)
        {
            if (layers[i].pullEnabled && layers[i].gameObject.name == layerName)
                layers[i].SetPullTarget(target);
        }
    }

    public void SetNodeScaleOf(float x, float y, string layerName)
    {
        for (int i = 0; i < layers.Count; ++i)
        {
            if (layers[i].gameObject.name == layerName)
                layers[i].SetNodeScale(x, y);
        }
    }
}
}
