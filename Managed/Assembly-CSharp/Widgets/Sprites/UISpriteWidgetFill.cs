using VeltoEngine;

// The partly filled sprite: a bar cut by a straight edge, or a sweep around a corner, the middle of the left edge or
// the centre, one quarter turn per quad.
public partial class UISpriteWidget
{
    // Where each quarter of a full sweep lies, as x-from, x-to, y-from, y-to of the unit quad (0 at the box's
    // top-right, 1 at its bottom-left), in fill order.
    static readonly float[,] kQuadrants = {
        {0.5f, 1f, 0f, 0.5f},
        {0.5f, 1f, 0.5f, 1f},
        {0f, 0.5f, 0.5f, 1f},
        {0f, 0.5f, 0f, 0.5f},
    };

    public void FillPartial(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords, UIKitList<Color32> colors)
    {
        var t0 = new Vector2(outerUVRect.xMin, outerUVRect.yMin);
        var t1 = new Vector2(outerUVRect.xMax, outerUVRect.yMax);
        var b0 = new Vector2(0f, 0f);
        var b1 = new Vector2(1f, -1f);
        float fill = spriteAmount;
        if (spriteFillMode == UIFillMode.Horizontal || spriteFillMode == UIFillMode.Vertical)
        {
            float du = (float)(((double)t1.x - t0.x) * fill);
            float dv = (float)(((double)t1.y - t0.y) * fill);
            if (spriteFillMode == UIFillMode.Horizontal)
            {
                if (spriteInvertFill)
                {
                    b0.x = 1f - fill;
                    t0.x = t1.x - du;
                }
                else
                {
                    b1.x = fill;
                    t1.x = t0.x + du;
                }
            }
            else if (spriteInvertFill)
            {
                b1.y = -fill;
                t0.y = t1.y - dv;
            }
            else
            {
                b0.y = -(1f - fill);
                t1.y = t0.y + dv;
            }
        }
        var q = new Vector2[] {new Vector2(b1.x, b0.y), new Vector2(b1.x, b1.y), new Vector2(b0.x, b1.y),
                               new Vector2(b0.x, b0.y)};
        var w = new Vector2[] {new Vector2(t1.x, t1.y), new Vector2(t1.x, t0.y), new Vector2(t0.x, t0.y),
                               new Vector2(t0.x, t1.y)};
        Color32 shown = VertexColor();
        if (spriteFillMode == UIFillMode.CornerRadial)
        {
            if (!BendQuadrant(q, w, fill, spriteInvertFill))
                return;
        }
        else if (spriteFillMode == UIFillMode.HalfRadial)
        {
            for (int side = 0; side < 2; ++side)
            {
                Vector2[] p = UnitQuad();
                Vector2[] r = UnitQuad();
                if (spriteInvertFill ? side == 1 : side == 0)
                {
                    RotateCorners(p, 1);
                    RotateCorners(r, 1);
                }
                float a = (side == 1) != spriteInvertFill ? 1f : 0.5f;
                float b = (side == 1) != spriteInvertFill ? 0.5f : 1f;
                for (int i = 1; i < 3; ++i)
                {
                    p[i].y = Mathf.Lerp(a, b, p[i].y);
                    r[i].y = Mathf.Lerp(a, b, r[i].y);
                }
                float f = fill * 2f - side;
                if (BendQuadrant(p, r, f, side % 2 == 0))
                    EmitMapped(q, w, p, r, side % 2 == 1, shown, positions, texCoords, colors);
            }
            return;
        }
        else if (spriteFillMode == UIFillMode.FullRadial)
        {
            for (int c = 0; c < 4; ++c)
            {
                Vector2[] p = UnitQuad();
                Vector2[] r = UnitQuad();
                int turns = spriteInvertFill ? c : 3 - c;
                RotateCorners(p, turns);
                RotateCorners(r, turns);
                int k = spriteInvertFill ? 3 - c : c;
                for (int i = 0; i < 4; ++i)
                {
                    p[i] = new Vector2(Mathf.Lerp(kQuadrants[k, 0], kQuadrants[k, 1], p[i].x),
                                       Mathf.Lerp(kQuadrants[k, 2], kQuadrants[k, 3], p[i].y));
                    r[i] = new Vector2(Mathf.Lerp(kQuadrants[k, 0], kQuadrants[k, 1], r[i].x),
                                       Mathf.Lerp(kQuadrants[k, 2], kQuadrants[k, 3], r[i].y));
                }
                float f = fill * 4f - c;
                if (BendQuadrant(p, r, f, c % 2 == 0))
                    EmitMapped(q, w, p, r, c % 2 == 1, shown, positions, texCoords, colors);
            }
            return;
        }
        for (int i = 0; i < 4; ++i)
        {
            positions.Add(new Vector3(q[i].x, q[i].y, 0f));
            texCoords.Add(w[i]);
            colors.Add(shown);
        }
    }

    static Vector2[] UnitQuad()
    {
        return new Vector2[] {new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(1f, 0f)};
    }

    // Unit coordinate 0 maps to the quad's top-right corner, 1 to its bottom-left one.
    void EmitMapped(Vector2[] q, Vector2[] w, Vector2[] p, Vector2[] r, bool odd, Color32 shown,
                    UIKitList<Vector3> positions, UIKitList<Vector2> texCoords, UIKitList<Color32> colors)
    {
        if (spriteInvertFill)
            odd = !odd;
        for (int n = 0; n < 4; ++n)
        {
            int i = odd ? n : 3 - n;
            positions.Add(new Vector3(Mathf.Lerp(q[0].x, q[2].x, p[i].x), Mathf.Lerp(q[0].y, q[2].y, p[i].y), 0f));
            texCoords.Add(new Vector2(Mathf.Lerp(w[0].x, w[2].x, r[i].x), Mathf.Lerp(w[0].y, w[2].y, r[i].y)));
            colors.Add(shown);
        }
    }

    // Cuts a quad down to the part a quarter-turn sweep of `fill` covers around its point 2; false when none is left.
    public static bool BendQuadrant(Vector2[] q, Vector2[] w, float fill, bool inverted)
    {
        if (fill < 0.001f)
            return false;
        if (!inverted && fill > 0.999f)
            return true;
        float angle = Mathf.Clamp01(fill);
        if (!inverted)
            angle = 1f - angle;
        angle *= 1.5707964f;
        float s = Mathf.Sin(angle);
        float c = Mathf.Cos(angle);
        if (s > c)
        {
            c = c / s;
            s = 1f;
            if (!inverted)
            {
                q[0].y = Mathf.Lerp(q[2].y, q[0].y, c);
                q[3].y = q[0].y;
                w[0].y = Mathf.Lerp(w[2].y, w[0].y, c);
                w[3].y = w[0].y;
            }
        }
        else if (c > s)
        {
            s = s / c;
            c = 1f;
            if (inverted)
            {
                q[0].x = Mathf.Lerp(q[2].x, q[0].x, s);
                q[1].x = q[0].x;
                w[0].x = Mathf.Lerp(w[2].x, w[0].x, s);
                w[1].x = w[0].x;
            }
        }
        else
        {
            s = 1f;
            c = 1f;
        }
        if (!inverted)
        {
            q[3].x = Mathf.Lerp(q[2].x, q[0].x, s);
            w[3].x = Mathf.Lerp(w[2].x, w[0].x, s);
        }
        else
        {
            q[1].y = Mathf.Lerp(q[2].y, q[0].y, c);
            w[1].y = Mathf.Lerp(w[2].y, w[0].y, c);
        }
        return true;
    }

    // Moves every point one place up (the last to the front) and swaps its x and y, `count` times.
    public static void RotateCorners(Vector2[] v, int count)
    {
        for (int n = 0; n < count; ++n)
        {
            Vector2 last = v[3];
            v[3] = new Vector2(v[2].y, v[2].x);
            v[2] = new Vector2(v[1].y, v[1].x);
            v[1] = new Vector2(v[0].y, v[0].x);
            v[0] = new Vector2(last.y, last.x);
        }
    }
}
