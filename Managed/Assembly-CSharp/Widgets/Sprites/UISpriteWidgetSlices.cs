using VeltoEngine;

// The nine-slice frame and the repeated pattern. Sizes are worked out in double precision and stored as floats.
public partial class UISpriteWidget
{
    // A 3 x 3 grid cut by the sprite's centre rectangle: the corners keep their pixel size at any scale, the edges
    // stretch along one axis and the centre along both. A box narrower than its two borders grows away from its pivot.
    public void FillNineSlice(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords, UIKitList<Color32> colors)
    {
        if (outerUVRect == innerUVRect)
        {
            FillSimple(positions, texCoords, colors);
            return;
        }
        var stopX = new float[] {0f, 0f, 1f, 1f};
        var stopY = new float[] {0f, 0f, -1f, -1f};
        var uvX = new float[4];
        var uvY = new float[4];
        Texture page = texture;
        if (page != null)
        {
            double p = spriteAtlas != null ? spriteAtlas.pixelScale : 1.0;
            double left = (double)innerUVRect.xMin - outerUVRect.xMin;
            double right = (double)outerUVRect.xMax - innerUVRect.xMax;
            double top = (double)innerUVRect.yMax - outerUVRect.yMax;
            double bottom = (double)outerUVRect.yMin - innerUVRect.yMin;
            Vector3 scale = cachedTransform.localScale;
            double kx = System.Math.Max(0.0, scale.x) / page.width;
            double ky = System.Math.Max(0.0, scale.y) / page.height;
            double l = left * p / kx;
            double r = right * p / kx;
            double t = top * p / ky;
            double b = bottom * p / ky;
            PivotPoint point = pivot;
            double x0 = 0.0;
            if (point == PivotPoint.PinRight || point == PivotPoint.PinTopRight || point == PivotPoint.PinBottomRight)
                x0 = System.Math.Min(0.0, 1.0 - (r + l));
            stopX[0] = (float)x0;
            stopX[1] = (float)(x0 + l);
            stopX[2] = (float)(x0 + System.Math.Max(l, 1.0 - r));
            stopX[3] = (float)(x0 + System.Math.Max(l + r, 1.0));
            double y0 = 0.0;
            if (point == PivotPoint.PinBottom || point == PivotPoint.PinBottomLeft ||
                point == PivotPoint.PinBottomRight)
                y0 = System.Math.Max(0.0, -1.0 - (b + t));
            stopY[0] = (float)y0;
            stopY[1] = (float)(y0 + t);
            stopY[2] = (float)(y0 + System.Math.Min(t, -1.0 - b));
            stopY[3] = (float)(y0 + System.Math.Min(t + b, -1.0));
            uvX[0] = outerUVRect.xMin;
            uvY[0] = outerUVRect.yMax;
            uvX[1] = innerUVRect.xMin;
            uvY[1] = innerUVRect.yMax;
            uvX[2] = innerUVRect.xMax;
            uvY[2] = innerUVRect.yMin;
            uvX[3] = outerUVRect.xMax;
            uvY[3] = outerUVRect.yMin;
        }
        Color32 shown = VertexColor();
        for (int x = 0; x < 3; ++x)
        {
            int x2 = x + 1;
            for (int y = 0; y < 3; ++y)
            {
                if (!spriteFillCenter && x == 1 && y == 1)
                    continue;
                int y2 = y + 1;
                positions.Add(new Vector3(stopX[x2], stopY[y], 0f));
                positions.Add(new Vector3(stopX[x2], stopY[y2], 0f));
                positions.Add(new Vector3(stopX[x], stopY[y2], 0f));
                positions.Add(new Vector3(stopX[x], stopY[y], 0f));
                texCoords.Add(new Vector2(uvX[x2], uvY[y]));
                texCoords.Add(new Vector2(uvX[x2], uvY[y2]));
                texCoords.Add(new Vector2(uvX[x], uvY[y2]));
                texCoords.Add(new Vector2(uvX[x], uvY[y]));
                for (int i = 0; i < 4; ++i)
                    colors.Add(shown);
            }
        }
    }

    // Copies of the sprite's centre rectangle at its pixel size from the top-left corner; the last column and row are
    // cut at the box's edge.
    public void FillRepeated(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords, UIKitList<Color32> colors)
    {
        Material current = material;
        Texture page = current != null ? current.mainTexture : null;
        if (page == null)
            return;
        int width = page.width;
        int height = page.height;
        Rect r = innerRect;
        if (spriteAtlas != null && spriteAtlas.coordinates == UIAtlasCoordinates.Normalized)
            r = UIKitMath.UVToPixels(r, width, height, true);
        Vector3 scale = cachedTransform.localScale;
        double p = spriteAtlas != null ? spriteAtlas.pixelScale : 1.0;
        double tw = System.Math.Abs(r.width / (double)scale.x) * p;
        double th = System.Math.Abs(r.height / (double)scale.y) * p;
        if (!(tw >= 0.01) || !(th >= 0.01))
        {
            DebugLog.LogWarning(UIKitLiterals.kTinyTileWarning + UIKitTools.GetHierarchyPath(cachedGameObject) +
                                UIKitLiterals.kTinyTileWarningEnd);
            tw = 0.01;
            th = 0.01;
        }
        double minX = r.xMin / (double)width;
        double minY = r.yMin / (double)height;
        double maxX = r.xMax / (double)width;
        double maxY = r.yMax / (double)height;
        Color32 shown = VertexColor();
        double clipY = maxY;
        for (double y = 0.0; y < 1.0; y += th)
        {
            double clipX = maxX;
            double y2 = y + th;
            if (y2 > 1.0)
            {
                clipY = minY + (maxY - minY) * (1.0 - y) / (y2 - y);
                y2 = 1.0;
            }
            for (double x = 0.0; x < 1.0; x += tw)
            {
                double x2 = x + tw;
                if (x2 > 1.0)
                {
                    clipX = minX + (maxX - minX) * (1.0 - x) / (x2 - x);
                    x2 = 1.0;
                }
                positions.Add(new Vector3((float)x2, (float)-y, 0f));
                positions.Add(new Vector3((float)x2, (float)-y2, 0f));
                positions.Add(new Vector3((float)x, (float)-y2, 0f));
                positions.Add(new Vector3((float)x, (float)-y, 0f));
                texCoords.Add(new Vector2((float)clipX, (float)(1.0 - minY)));
                texCoords.Add(new Vector2((float)clipX, (float)(1.0 - clipY)));
                texCoords.Add(new Vector2((float)minX, (float)(1.0 - clipY)));
                texCoords.Add(new Vector2((float)minX, (float)(1.0 - minY)));
                for (int i = 0; i < 4; ++i)
                    colors.Add(shown);
            }
        }
    }
}
