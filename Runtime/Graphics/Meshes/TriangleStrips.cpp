/*
 * Turns strips into triangle lists and builds one strip from a list. Reading slides a window of
 * three indices along the strip, skips degenerate windows and swaps two corners at odd positions.
 * Building runs in two stages: BuildAdjacency links triangles that share an edge, then
 * StripBuilder grows strips greedily along those links and joins them with repeated indices.
 * Parity governs both directions: a triangle keeps its winding only if its window lands on the
 * right even or odd position, which BuildBestStrip and Join take care of.
 */
#include "Graphics/Meshes/TriangleStrips.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace
{
template <class Index>
bool IsDegenerate(Index a, Index b, Index c)
{
    return a == b || b == c || a == c;
}

// Comparing k + 2 with the count, rather than k with count - 2, keeps strips shorter than three
// from wrapping the unsigned value. The strip 0 1 2 2 3 has three windows but counts as one
// triangle, as the other two repeat the 2.
template <class Index>
std::size_t CountStripTriangles(const Index* strip, std::size_t count)
{
    std::size_t triangles = 0;
    for (std::size_t k = 0; k + 2 < count; ++k)
    {
        if (!IsDegenerate(strip[k], strip[k + 1], strip[k + 2]))
            ++triangles;
    }
    return triangles;
}

// Parity is taken from the window's position, and skipped windows count towards it. The strip 0 1
// 2 3 gives (0, 1, 2) and then (2, 1, 3), both wound the same way.
template <class In, class Out>
void Destripify(const In* strip, std::size_t count, Out* out)
{
    for (std::size_t k = 0; k + 2 < count; ++k)
    {
        const In a = strip[k];
        const In b = strip[k + 1];
        const In c = strip[k + 2];
        if (IsDegenerate(a, b, c))
            continue;
        *out++ = static_cast<Out>((k & 1) == 0 ? a : b);
        *out++ = static_cast<Out>((k & 1) == 0 ? b : a);
        *out++ = static_cast<Out>(c);
    }
}

template <class Index>
void AppendStrip(const Index* strip, std::size_t count, std::vector<std::int32_t>& out)
{
    const std::size_t first = out.size();
    // Destripify checks no bounds, so the room is counted beforehand with the same degenerate test
    // it uses.
    out.resize(first + 3 * CountStripTriangles(strip, count));
    std::vector<std::uint32_t> triangles(out.size() - first);
    Destripify(strip, count, triangles.data());
    std::copy(triangles.begin(), triangles.end(), out.begin() + static_cast<std::ptrdiff_t>(first));
}

// Has its two top bits set, while a packed link has an edge code of 0 to 2 there, so no link can
// equal it.
constexpr std::int32_t kBorder = -1;
// The low 30 bits of a link hold the neighbour's index, which limits a list to 2^30 triangles.
constexpr std::uint32_t kTriangleBits = 0x3FFFFFFF;
constexpr int kEdgeCodeShift = 30;

// Edge codes of a triangle (P, Q, R): 0 is P-Q, 1 is P-R, 2 is Q-R.
constexpr std::array<std::array<int, 2>, 3> kEdgeCorners = {{{0, 1}, {0, 2}, {1, 2}}};

// A triangle with its neighbours: links[code] belongs to the edge with that code and holds the
// neighbour's index, with the neighbour's own code for the shared edge in the top two bits.
struct Triangle
{
    std::array<std::int32_t, 3> vertices;
    std::array<std::int32_t, 3> links = {kBorder, kBorder, kBorder};

    // -1 when the triangle lacks the edge.
    int FindEdge(std::int32_t a, std::int32_t b) const
    {
        for (int code = 0; code < 3; ++code)
        {
            const std::int32_t p = vertices[kEdgeCorners[code][0]];
            const std::int32_t q = vertices[kEdgeCorners[code][1]];
            if ((p == a && q == b) || (p == b && q == a))
                return code;
        }
        return -1;
    }

    // Whether from -> to is one of P->Q, Q->R, R->P.
    bool HasDirectedEdge(std::int32_t from, std::int32_t to) const
    {
        for (int corner = 0; corner < 3; ++corner)
        {
            if (vertices[corner] == from && vertices[(corner + 1) % 3] == to)
                return true;
        }
        return false;
    }

    // The fallback serves triangles with a repeated index: in (5, 5, 7) nothing differs from both
    // 5 and 7, so the first vertex is returned.
    std::int32_t Opposite(std::int32_t a, std::int32_t b) const
    {
        for (const std::int32_t vertex : vertices)
        {
            if (vertex != a && vertex != b)
                return vertex;
        }
        return vertices[0];
    }

    int GetDegree() const
    {
        return static_cast<int>(std::ranges::count_if(links, [](std::int32_t link) { return link != kBorder; }));
    }
};

// Ordering the two ends makes an edge compare equal whichever way a triangle runs along it.
struct Edge
{
    std::int32_t smaller;
    std::int32_t larger;
    std::int32_t triangle;
};

// Lists three edges per triangle and sorts them so that shared ones lie next to each other; a run
// of two is a link, a run of one a border. A run of three or more fails the whole build, as a link
// has room for one neighbour. A triangle with a repeated index lists one edge twice, and so may be
// linked to itself.
bool BuildAdjacency(const std::int32_t* indices, std::size_t triangleCount, std::vector<Triangle>& triangles)
{
    triangles.resize(triangleCount);
    std::vector<Edge> edges;
    edges.reserve(3 * triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t)
    {
        Triangle& triangle = triangles[t];
        triangle.vertices = {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
        for (const auto& [first, second] : kEdgeCorners)
        {
            const std::int32_t a = triangle.vertices[first];
            const std::int32_t b = triangle.vertices[second];
            edges.push_back({std::min(a, b), std::max(a, b), static_cast<std::int32_t>(t)});
        }
    }
    std::ranges::stable_sort(edges, [](const Edge& x, const Edge& y) {
        if (x.larger != y.larger)
            return x.larger < y.larger;
        if (x.smaller != y.smaller)
            return x.smaller < y.smaller;
        return x.triangle < y.triangle;
    });
    for (std::size_t begin = 0; begin < edges.size();)
    {
        std::size_t end = begin + 1;
        while (end < edges.size() && edges[end].smaller == edges[begin].smaller &&
               edges[end].larger == edges[begin].larger)
            ++end;
        if (end - begin > 2)
            return false;
        if (end - begin == 2)
        {
            const Edge& edge = edges[begin];
            Triangle& first = triangles[edge.triangle];
            Triangle& second = triangles[edges[begin + 1].triangle];
            const int firstCode = first.FindEdge(edge.smaller, edge.larger);
            const int secondCode = second.FindEdge(edge.smaller, edge.larger);
            if (firstCode < 0 || secondCode < 0)
                return false;
            // Each side stores the other's index and edge code. Neighbour 5 met at its edge 2
            // becomes 0x80000005; the shift is done unsigned because code 2 reaches the sign bit.
            first.links[firstCode] =
                edges[begin + 1].triangle |
                static_cast<std::int32_t>(static_cast<std::uint32_t>(secondCode) << kEdgeCodeShift);
            second.links[secondCode] =
                edge.triangle | static_cast<std::int32_t>(static_cast<std::uint32_t>(firstCode) << kEdgeCodeShift);
        }
        begin = end;
    }
    return true;
}

// Covers the triangles with strips, greedily. m_Used marks those already in a finished strip;
// trials work on a copy of it, so a discarded trial leaves no trace.
class StripBuilder
{
public:
    explicit StripBuilder(std::vector<Triangle>& triangles) : m_Triangles(triangles), m_Used(triangles.size()) {}

    void Build(std::vector<std::int32_t>& out)
    {
        std::vector<std::int32_t> order(m_Triangles.size());
        std::iota(order.begin(), order.end(), 0);
        // Triangles with the fewest neighbours start first, since they are the easiest to leave
        // stranded once the strips around them are taken. The stable sort keeps list order among
        // equals, which makes the result repeatable.
        std::ranges::stable_sort(order, [this](std::int32_t a, std::int32_t b) {
            return m_Triangles[a].GetDegree() < m_Triangles[b].GetDegree();
        });
        for (const std::int32_t start : order)
        {
            if (m_Used[start])
                continue;
            const std::vector<std::int32_t> strip = BuildBestStrip(start);
            Join(strip, out);
        }
    }

private:
    // One attempt at a strip. The triangles are listed so that the winner can be marked as used,
    // and forwardCount later locates the start triangle's window.
    struct Trial
    {
        std::vector<std::int32_t> vertices;
        std::vector<std::int32_t> triangles;
        std::size_t forwardCount = 0;
    };

    // Writes from `position` on and answers how many vertices it wrote.
    std::size_t Walk(std::int32_t triangle, std::int32_t a, std::int32_t b, bool orientation, std::size_t position,
                     std::vector<bool>& marks, Trial& trial) const
    {
        // Grows the strip only when needed, because the backward walk begins by rewriting three
        // vertices that are already there.
        const auto write = [&](std::size_t at, std::int32_t vertex) {
            if (trial.vertices.size() <= at)
                trial.vertices.resize(at + 1);
            trial.vertices[at] = vertex;
        };
        std::size_t written = 0;
        write(position + written++, a);
        write(position + written++, b);
        while (true)
        {
            const Triangle& current = m_Triangles[triangle];
            const std::int32_t c = current.Opposite(a, b);
            write(position + written++, c);
            // The backward walk starts on a triangle the forward walk has marked; the test keeps
            // it from being listed twice.
            if (!marks[triangle])
                trial.triangles.push_back(triangle);
            marks[triangle] = true;
            // The strip can only go on across the edge of its last two vertices, as the next
            // window begins with them.
            const int code = current.FindEdge(b, c);
            if (code < 0 || current.links[code] == kBorder)
                break;
            const auto next =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(current.links[code]) & kTriangleBits);
            // Neighbours wound alike run along their shared edge in opposite directions, and the
            // strip flips with each step, so the direction asked for alternates. A neighbour wound
            // the other way ends the walk; taken in, it would come out reversed.
            const bool follows =
                orientation ? m_Triangles[next].HasDirectedEdge(b, c) : m_Triangles[next].HasDirectedEdge(c, b);
            if (marks[next] || !follows)
                break;
            orientation = !orientation;
            triangle = next;
            a = b;
            b = c;
        }
        return written;
    }

    // Walks forward from a and b, reverses what was written, and walks on from the start
    // triangle's other side. Both walks contain that triangle, so three vertices overlap: 5
    // forward and 4 backward make a strip of 6.
    Trial RunTrial(std::int32_t start, std::int32_t a, std::int32_t b) const
    {
        Trial trial;
        std::vector<bool> marks = m_Used;
        const std::size_t forward = Walk(start, a, b, false, 0, marks, trial);
        trial.forwardCount = forward;
        std::reverse(trial.vertices.begin(), trial.vertices.end());
        // A walk writes at least three vertices, so these indices cannot go below zero. After the
        // reversal the start triangle lies in the last three places.
        const std::int32_t third = trial.vertices[forward - 3];
        const std::int32_t second = trial.vertices[forward - 2];
        const std::size_t backward = Walk(start, third, second, true, forward - 3, marks, trial);
        trial.vertices.resize(forward + backward - 3);
        return trial;
    }

    // Tries the three directed edges of the start triangle and keeps the longest strip; on a tie
    // the earlier one stays. The pairs follow the triangle's own winding, which Walk relies on for
    // its first step.
    std::vector<std::int32_t> BuildBestStrip(std::int32_t start)
    {
        const auto& [p, q, r] = m_Triangles[start].vertices;
        Trial best = RunTrial(start, p, q);
        for (const auto& [a, b] : {std::pair{r, p}, std::pair{q, r}})
        {
            Trial trial = RunTrial(start, a, b);
            if (trial.vertices.size() > best.vertices.size())
                best = std::move(trial);
        }
        for (const std::int32_t triangle : best.triangles)
            m_Used[triangle] = true;

        std::vector<std::int32_t>& strip = best.vertices;
        // The start triangle's window is at forwardCount - 3 and reads backwards, so it needs an
        // odd position. An odd forwardCount puts it on an even one and would flip the whole strip.
        if (best.forwardCount % 2 == 1)
        {
            if (strip.size() <= 4)
            {
                // For one or two triangles a swap is enough: c b a d becomes c a b d, which has
                // the same triangles with their winding restored and no extra index.
                std::swap(strip[1], strip[2]);
            }
            else
            {
                std::reverse(strip.begin(), strip.end());
                // Reversed, the start window reads forwards and needs an even position, namely
                // size - forwardCount. With 6 vertices and 5 forward it would be at 1, so
                // repeating the first vertex moves it to 2.
                if ((strip.size() - best.forwardCount) % 2 == 1)
                    strip.insert(strip.begin(), strip.front());
            }
        }
        return strip;
    }

    // Every strip starts at an even position of the joined one, so its winding stays as built.
    static void Join(const std::vector<std::int32_t>& strip, std::vector<std::int32_t>& out)
    {
        if (out.empty())
        {
            out = strip;
            return;
        }
        // Two indices bridge an even strip: 0 1 2 3 and 4 5 6 become 0 1 2 3 3 4 4 5 6, with the
        // second strip starting at position 6. An odd strip needs a third index to reach an even
        // position.
        const bool odd = out.size() % 2 == 1;
        out.push_back(out.back());
        out.push_back(strip.front());
        std::size_t from = 0;
        if (odd)
        {
            // A strip that already opens with a repeat needs no third index: the front pushed
            // above serves as its first element, at an even position, and copying resumes from its
            // second.
            if (strip.size() > 1 && strip[0] == strip[1])
                from = 1;
            else
                out.push_back(strip.front());
        }
        out.insert(out.end(), strip.begin() + static_cast<std::ptrdiff_t>(from), strip.end());
    }

    std::vector<Triangle>& m_Triangles;
    std::vector<bool> m_Used;
};
} // namespace

std::size_t CountTrianglesInStrip(const std::uint16_t* strip, std::size_t count)
{
    return CountStripTriangles(strip, count);
}

std::size_t CountTrianglesInStrip(const std::uint32_t* strip, std::size_t count)
{
    return CountStripTriangles(strip, count);
}

void DestripifyIndices(const std::uint16_t* strip, std::size_t count, std::uint16_t* out)
{
    Destripify(strip, count, out);
}

void DestripifyIndices(const std::uint16_t* strip, std::size_t count, std::uint32_t* out)
{
    Destripify(strip, count, out);
}

void DestripifyIndices(const std::uint32_t* strip, std::size_t count, std::uint32_t* out)
{
    Destripify(strip, count, out);
}

// Appends to what the vector already holds, so several strips can be gathered in one list by
// repeated calls.
void AppendStripAsTriangles(const std::uint16_t* strip, std::size_t count, std::vector<std::int32_t>& out)
{
    AppendStrip(strip, count, out);
}

void AppendStripAsTriangles(const std::uint32_t* strip, std::size_t count, std::vector<std::int32_t>& out)
{
    AppendStrip(strip, count, out);
}

// Indices left over after the last full triple are ignored. The strip is cleared before anything
// can fail and filled only once the adjacency is complete, so a false result never leaves part of
// a strip.
bool BuildTriangleStrip(const std::int32_t* triangles, std::size_t indexCount, std::vector<std::int32_t>& strip)
{
    strip.clear();
    const std::size_t triangleCount = indexCount / 3;
    if (triangleCount == 0)
        return false;
    std::vector<Triangle> adjacency;
    if (!BuildAdjacency(triangles, triangleCount, adjacency))
        return false;
    StripBuilder(adjacency).Build(strip);
    return true;
}
