using System.Collections.Generic;
using VeltoEngine;

namespace Glimmer
{
// One particle of a layer. It is made once when the layer starts, with one render object reserved in the effect's
// shared mesh and its own modifier list, and then only launched, ticked and recycled: a node whose life ends paints
// its render object clear and hands itself back to the layer's idle set. Every layer setting it needs is read from the
// layer when it is needed. Main thread only.
public partial class ParticleNode
{
    public const int kNoRenderObject = 0;
    public const int kBillboard = 1;
    public const int kTrail = 2;
    public const int kCone = 3;
    public const int kMesh = 4;

    public Transform anchor;
    public ParticleLayer layer;
    public ConeFan cone;
    public PooledMesh pooledMesh;
    public List<NodeModifier> modifiers;
    public int renderKind;
    public int index;
    public bool followAnchor;
    public Vector3 previousPosition = Vector3.zero;
    public Vector3 position = Vector3.zero;
    public float age;
    public Vector3 localPosition = Vector3.zero;
    public Vector2 uvOrigin = new Vector2(0f, 0f);
    public Vector2 uvSize = new Vector2(1f, 1f);
    public Vector3 velocity = Vector3.zero;
    public Vector2 scale = new Vector2(1f, 1f);
    public float spin;
    public Color color = Color.white;
    public Vector3 direction = Vector3.zero;
    public float lifetime;
    public int baseRotation;
    public float startScaleX;
    public float startScaleY;
    public bool staticQuad;
    public bool collided;
    public Vector3 collisionOffset = Vector3.zero;

    // The render-kind steps of the billboard and the trail, which live beside their render objects. Each does only
    // its own kind's share of the step.
    partial void LaunchView();
    partial void DrawView(float deltaTime);
    partial void RecycleView();
    partial void AttachViewCamera(Camera camera);
    partial void PlaceViewOrigin(Vector3 localPosition);

    public ParticleNode(int index, Transform anchor, bool followAnchor, ParticleLayer layer)
    {
        this.index = index;
        this.anchor = anchor;
        this.followAnchor = followAnchor;
        this.layer = layer;
    }

    public List<NodeModifier> Modifiers
    {
        get { return modifiers; }
        set { modifiers = value; }
    }

    public float Age
    {
        get { return age; }
    }

    public float Lifetime
    {
        get { return lifetime; }
    }

    public Vector3 LocalPosition
    {
        get { return localPosition; }
    }

    public Vector3 Position
    {
        get { return position; }
    }

    public Vector3 AnchorOrigin
    {
        get
        {
            float s = layer.owner != null ? layer.owner.meshScale : 1f;
            Vector3 p = anchor.position;
            return new Vector3(p.x / s, p.y / s, p.z / s);
        }
    }

    public Vector3 WorldPosition
    {
        get
        {
            if (followAnchor)
                return localPosition + anchor.position;
            return localPosition - AnchorOrigin + anchor.position;
        }
    }

    public void UseCone(Vector2 size, int sides, float tilt, Vector3 axis, float refreshRate, bool animated,
                        AnimationCurve tiltCurve)
    {
        renderKind = kCone;
        cone = layer.meshBuffer.AddConeFan(size, sides, tilt, axis, refreshRate, animated, tiltCurve, this);
    }

    public void UseMesh(Mesh sourceMesh, Vector3 direction, float refreshRate)
    {
        renderKind = kMesh;
        pooledMesh = layer.meshBuffer.AddPooledMesh(sourceMesh, direction, refreshRate, this);
    }

    public void AttachCamera(Camera camera)
    {
        AttachViewCamera(camera);
    }

    public void PlaceAt(Vector3 localPosition)
    {
        PlaceViewOrigin(localPosition);
        this.localPosition = localPosition;
    }

    public void Launch(Vector3 direction, float speed, float lifetime, int baseRotation, float startScaleX,
                       float startScaleY, Color color, Vector2 uvOrigin, Vector2 uvSize)
    {
        this.direction = direction;
        this.lifetime = lifetime;
        this.baseRotation = baseRotation;
        this.startScaleX = startScaleX;
        this.startScaleY = startScaleY;
        this.color = color;
        age = 0f;
        if (layer.directionType == NodeEmitter.kAwayFromCentre)
            velocity = direction * speed;
        else
            velocity = (layer.transform.rotation * direction) * speed;
        this.uvOrigin = uvOrigin;
        this.uvSize = uvSize;
        collided = false;
        if (renderKind == kCone)
        {
            cone.SetUVRect(uvOrigin.x, uvOrigin.y, uvSize.x, uvSize.y);
            cone.color = color;
            cone.colorDirty = true;
            cone.spin = baseRotation;
        }
        else if (renderKind == kMesh)
        {
            pooledMesh.color = color;
            pooledMesh.colorDirty = true;
            pooledMesh.SetRotation(baseRotation);
            pooledMesh.SetScale(startScaleX, startScaleY);
        }
        LaunchView();
    }

    // One frame: modifiers, motion, collision, drawing, and the end of life by age.
    public void Tick(float deltaTime)
    {
        age += deltaTime;
        for (int i = 0; i < modifiers.Count; ++i)
            modifiers[i].Update(deltaTime);
        localPosition += velocity * deltaTime;
        CheckCollision();
        position = followAnchor ? localPosition + AnchorOrigin : localPosition;
        if (renderKind == kCone)
            DrawCone(deltaTime);
        else if (renderKind == kMesh)
            DrawMesh(deltaTime);
        else
            DrawView(deltaTime);
        previousPosition = position;
        if (lifetime > 0f && age > lifetime)
        {
            Recycle();
            ReturnToLayer();
        }
    }

    void DrawCone(float deltaTime)
    {
        cone.SetScale(scale.x * startScaleX, scale.y * startScaleY);
        if (layer.tintEnabled)
        {
            cone.color = color;
            cone.colorDirty = true;
        }
        if (layer.framesEnabled || layer.scrollEnabled)
            cone.SetUVRect(uvOrigin.x, uvOrigin.y, uvSize.x, uvSize.y);
        cone.spin = baseRotation + spin;
        cone.position = position;
        cone.Update(false, deltaTime);
    }

    void DrawMesh(float deltaTime)
    {
        pooledMesh.SetScale(scale.x * startScaleX, scale.y * startScaleY);
        if (layer.tintEnabled)
        {
            pooledMesh.color = color;
            pooledMesh.colorDirty = true;
        }
        pooledMesh.SetRotation(baseRotation + spin);
        pooledMesh.position = position;
        pooledMesh.Update(false, deltaTime);
    }

    // Back to the hidden resting state at the emitter origin; every way back to the idle set passes here.
    public void Recycle()
    {
        Vector3 layerPosition = layer.transform.position;
        localPosition = layer.emitterOffset + layerPosition;
        velocity = Vector3.zero;
        age = 0f;
        position = layerPosition;
        previousPosition = position;
        collided = false;
        if (modifiers != null)
        {
            for (int i = 0; i < modifiers.Count; ++i)
                modifiers[i].Reset();
        }
        scale = new Vector2(1f, 1f);
        if (renderKind == kCone)
        {
            cone.spin = baseRotation;
            cone.color = new Color(0f, 0f, 0f, 0f);
            cone.colorDirty = true;
            cone.position = localPosition;
            cone.ResetTilt();
            cone.Update(true, 0f);
        }
        else if (renderKind == kMesh)
        {
            pooledMesh.color = new Color(0f, 0f, 0f, 0f);
            pooledMesh.colorDirty = true;
            pooledMesh.SetRotation(baseRotation);
            pooledMesh.Update(true, 0f);
        }
        else
        {
            RecycleView();
        }
    }

    public void ReturnToLayer()
    {
        layer.ReleaseNode(this);
    }

    public void Retire()
    {
        Recycle();
        ReturnToLayer();
    }

    // A free quad that is the same for every node and never moves: its vertices are built once at launch.
    public bool IsStaticQuad()
    {
        ParticleLayer l = layer;
        return l.billboardType == 2 && l.direction == Vector3.zero && !l.spinEnabled && !l.sizeEnabled &&
               !l.pullEnabled && !l.wakeEnabled && !l.fieldEnabled && !l.jitterEnabled && !l.scrollEnabled &&
               l.speed < 0.0001f && Mathf.Abs(l.rotationHigh - l.rotationLow) < 0.0001f &&
               Mathf.Abs(l.scaleXHigh - l.scaleXLow) < 0.0001f && Mathf.Abs(l.scaleYHigh - l.scaleYLow) < 0.0001f;
    }
}
}
