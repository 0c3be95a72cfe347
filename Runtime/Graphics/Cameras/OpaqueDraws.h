// Which of a camera's draws go without blending: those whose blend would give the source itself, as their alpha is 1
// everywhere. Main thread only.
#pragma once

struct RenderEntry;

// Whether drawing the entry with its pass's state but blending off gives the same pixels as its pass does. A pass
// tells how its alpha is made with the tag "SourceAlpha" = "TextureTimesVertex" (the main texture's alpha times the
// vertex colour's); with a blend that keeps the source where its alpha is 1 (source factors SrcAlpha or One,
// destination OneMinusSrcAlpha, added, for colour and alpha alike), no alpha test and every colour channel written,
// such a draw is opaque when every vertex colour of its mesh has alpha 1 and its main texture, the material's own as
// last uploaded at its own size and not since changed on the device, has no alpha or all of it 1. Only a mesh
// renderer without custom properties whose material has one pass is judged.
bool DrawsOpaque(const RenderEntry& entry);
