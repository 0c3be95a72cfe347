using VeltoEngine;

namespace Glimmer
{
// Every setting of a layer, stored with the effect. Render and modifier settings are read once per node when the layer
// builds its nodes; emission and shape settings at every emission; start values at every launch; collision and swirl
// settings at every node update.
public partial class ParticleLayer
{
    public const int kBillboardQuad = 0;
    public const int kTrailStrip = 1;
    public const int kConeFan = 2;
    public const int kMeshCopy = 3;

    // General and rendering.
    public Transform anchor;
    public bool followAnchor;
    public Material material;
    public int renderQueueOffset;
    public int renderKind;
    public float startDelay;
    public float refreshRate = 60f;
    public int maxNodes = 1;
    public bool drawGizmos = true;
    public Color gizmoColor = Color.white;

    // Billboard quad.
    public int billboardType;
    public int billboardAnchor;
    public int billboardStretchAxis;
    public float quadWidth = 1f;
    public float quadHeight = 1f;

    // Trail strip.
    public float trailWidth = 1f;
    public float trailLength = 15f;
    public int trailMaxPoints = 8;
    public bool trailRandomSize;
    public float trailWidthLow = 1f;
    public float trailWidthHigh = 1f;
    public float trailLengthLow = 15f;
    public float trailLengthHigh = 15f;
    public bool trailUseOriginNormal;
    public Transform trailOrigin;
    public int trailUvAxis;
    public float trailHeadDistance;

    // Cone and mesh copy.
    public Vector2 coneExtent = Vector2.zero;
    public int coneSides = 4;
    public float coneOpening;
    public bool coneAnimated;
    public AnimationCurve coneCurve;
    public Mesh copyMesh;

    // Emission.
    public int emissionMode;
    public float nodesPerSecond = 20f;
    public float loopSeconds = 100f;
    public int loopCount = -1;
    public float loopDelay;
    public float emissionChance = 100f;
    public AnimationCurve emissionCurve;
    public float distanceStep = 0.1f;

    // Emitter shape and launch direction.
    public int emitterShape;
    public Vector3 emitterOffset = Vector3.zero;
    public Vector3 boxExtent = Vector3.zero;
    public bool rotateBox;
    public float shapeRadius;
    public Vector3 circleAxis = new Vector3(0f, 1f, 0f);
    public float lineFrom = -1f;
    public float lineTo = 1f;
    public bool orderedPlacement;
    public Mesh shapeMesh;
    public int meshPlacement;
    public int directionType;
    public Vector3 direction = Vector3.zero;
    public int spreadAngle;
    public Transform directionCentre;
    public bool followRotation;

    // Node start values.
    public bool endlessLife = true;
    public float lifeLow = 1f;
    public float lifeHigh = 1f;
    public float speed;
    public bool speedRandom;
    public float speedLow;
    public float speedHigh;
    public int rotationLow;
    public int rotationHigh;
    public float scaleXLow = 1f;
    public float scaleXHigh = 1f;
    public float scaleYLow = 1f;
    public float scaleYHigh = 1f;
    public Color startColor = Color.white;

    // Sprite-sheet frames and UV.
    public bool framesEnabled;
    public int framesSource;
    public Vector2 uvOrigin = Vector2.zero;
    public Vector2 uvSize = new Vector2(1f, 1f);
    public int gridColumns = 1;
    public int gridRows = 1;
    public int frameLoops = -1;
    public float frameCycleTime = 1f;
    public bool randomUvStart;
    public bool scrollEnabled;
    public float scrollSpeedX;
    public float scrollSpeedY;
    public bool scrollRandom;
    public float scrollSpeedXHigh;
    public float scrollSpeedYHigh;

    // Appearance modifiers.
    public bool spinEnabled;
    public int spinMode;
    public float spinSpeed;
    public AnimationCurve spinCurve;
    public bool sizeEnabled;
    public int sizeMode;
    public float sizeSpeedX;
    public float sizeSpeedY;
    public AnimationCurve sizeCurveX;
    public AnimationCurve sizeCurveY;
    public bool sizeCurveShared;
    public bool tintEnabled;
    public int tintMode;
    public float tintPeriod = 1f;
    public int tintLoop;
    public Color tintKey2 = new Color(0f, 0f, 0f, 0f);
    public Color tintKey3 = new Color(0f, 0f, 0f, 0f);
    public Color tintKey4 = new Color(0f, 0f, 0f, 0f);
    public Color tintKey5 = new Color(0f, 0f, 0f, 0f);

    // Motion modifiers.
    public bool thrustEnabled;
    public float thrustMagnitude;
    public int thrustSource;
    public AnimationCurve thrustCurve;

    public bool swirlEnabled;
    public Transform swirlCenter;
    public int swirlSource;
    public float swirlMagnitude = 1f;
    public AnimationCurve swirlCurve;
    public Vector3 swirlAxis = new Vector3(0f, 1f, 0f);
    public bool swirlAxisFollowsAnchor = true;
    public bool swirlRandomAxis;
    public bool swirlAffectsVelocity;
    public float swirlAttenuation;
    public bool swirlUseMaxDistance;
    public float swirlMaxDistance;

    public bool pullEnabled;
    public Transform pullTarget;
    public int pullMode;
    public int pullSource;
    public float pullMagnitude;
    public AnimationCurve pullCurve;
    public Vector3 pullDirection = new Vector3(0f, 1f, 0f);
    public bool pullAffectsVelocity = true;

    public bool wakeEnabled;
    public Transform wakeSource;
    public Vector3 wakeDirection = Vector3.zero;
    public int wakeMagnitudeSource;
    public float wakeMagnitude;
    public AnimationCurve wakeCurve;
    public float wakeAttenuation;
    public bool wakeUseMaxDistance;
    public float wakeMaxDistance;
    public bool wakeUseSpread;
    public float wakeSpread;
    public float wakeInheritVelocity;
    public bool wakeDirectionFollowsSource;

    public bool fieldEnabled;
    public Transform fieldCenter;
    public int fieldShape = 1;
    public int fieldSource;
    public int fieldFalloff;
    public float fieldMagnitude;
    public AnimationCurve fieldCurve;
    public float fieldRadius;
    public Vector3 fieldAxis = Vector3.zero;

    public bool jitterEnabled;
    public Transform jitterCenter;
    public int jitterSource;
    public float jitterMagnitude;
    public AnimationCurve jitterCurve;
    public float jitterAttenuation;
    public bool jitterUseMaxDistance;
    public float jitterMaxDistance;

    public bool dampEnabled;
    public Transform dampCenter;
    public bool dampUseDirection;
    public Vector3 dampDirection = new Vector3(0f, 1f, 0f);
    public float dampStrength = 10f;
    public bool dampUseMaxDistance;
    public float dampMaxDistance = 50f;
    public float dampAttenuation;

    // Collision.
    public bool collisionEnabled;
    public int collisionKind;
    public Transform collisionTarget;
    public float targetRadius;
    public float nodeRadius = 1f;
    public int collisionObjectLayer;
    public string collisionMessage = "OnNodeCollision";
    public Component collisionReceiver;
    public bool stopOnHit = true;
}
}
