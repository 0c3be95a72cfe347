// Hand-made vertex data for the device tests: axis-aligned quads in clip space with position, normal, colour and
// one set of texture coordinates in one stream (stride 36), and the layout that describes them.
#pragma once

#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Device/VertexChannelLayout.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

struct QuadVertex
{
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(QuadVertex) == 36);

struct QuadGeometry
{
    std::vector<QuadVertex> vertices;
    std::vector<std::uint16_t> indices;

    // Adds a quad from (x0, y0) to (x1, y1) at depth z, as two triangles (or as one quad of 4 indices).
    void AddQuad(float x0, float y0, float x1, float y1, float z, std::array<std::uint8_t, 4> color,
                 bool asQuadTopology = false)
    {
        const auto base = static_cast<std::uint16_t>(vertices.size());
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int corner = 0; corner < 4; ++corner)
        {
            QuadVertex vertex{};
            vertex.position[0] = corners[corner][0];
            vertex.position[1] = corners[corner][1];
            vertex.position[2] = z;
            vertex.normal[2] = 1.0f;
            std::memcpy(vertex.color, color.data(), 4);
            vertex.uv[0] = uvs[corner][0];
            vertex.uv[1] = uvs[corner][1];
            vertices.push_back(vertex);
        }
        if (asQuadTopology)
        {
            indices.insert(indices.end(), {base, static_cast<std::uint16_t>(base + 1),
                                           static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
            return;
        }
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<std::uint16_t>(base + corner));
    }

    VertexBufferData GetVertexData() const
    {
        VertexBufferData data;
        data.channels[kChannelPosition] = {0, 0, kFormatFloat, 3};
        data.channels[kChannelNormal] = {0, 12, kFormatFloat, 3};
        data.channels[kChannelColor] = {0, 24, kFormatColor, 1};
        data.channels[kChannelUV0] = {0, 28, kFormatFloat, 2};
        data.streams[0].channelMask = ChannelBit(kChannelPosition) | ChannelBit(kChannelNormal) |
                                      ChannelBit(kChannelColor) | ChannelBit(kChannelUV0);
        data.streams[0].stride = sizeof(QuadVertex);
        data.data = reinterpret_cast<const std::uint8_t*>(vertices.data());
        data.dataSize = vertices.size() * sizeof(QuadVertex);
        data.vertexCount = static_cast<std::uint32_t>(vertices.size());
        return data;
    }

    IndexBufferData GetIndexData() const { return {indices.data(), static_cast<std::uint32_t>(indices.size()), 1}; }
};
