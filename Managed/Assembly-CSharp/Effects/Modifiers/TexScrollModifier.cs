using VeltoEngine;

namespace Glimmer
{
// Slides the node's texture rectangle at a constant speed, from a random start when the layer asks for one.
public class TexScrollModifier : NodeModifier
{
    public float speedX;
    public float speedY;
    public bool firstUpdate = true;

    public TexScrollModifier(float speedX, float speedY, ParticleNode node) : base(node, ModifierKind.TexScroll)
    {
        this.speedX = speedX;
        this.speedY = speedY;
    }

    public override void Reset()
    {
        firstUpdate = true;
    }

    public override void Update(float deltaTime)
    {
        if (firstUpdate)
        {
            if (node.layer.randomUvStart)
            {
                node.uvOrigin.x += Random.Range(-1f, 1f);
                node.uvOrigin.y += Random.Range(-1f, 1f);
            }
            firstUpdate = false;
        }
        node.uvOrigin.x += speedX * deltaTime;
        node.uvOrigin.y += speedY * deltaTime;
    }
}
}
