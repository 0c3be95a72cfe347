// The text rewrite that gives a GLSL program fog, which OpenGL ES 2.0 has no fixed function for: the vertex text
// computes a fog factor per vertex after its position is written, and the fragment text blends its output with
// the fog colour. It reads the uniforms "_velto_FogParams" (x: exp2 density factor, y: exp density factor, z and w:
// linear scale and offset) and "_velto_FogColor". Purely textual; any thread.
#pragma once

#include <string>
#include <string_view>

// Patches both texts in place for fog mode 1 (linear), 2 (exp) or 3 (exp2). With `twoVaryings` the vertex stage
// also passes the fog colour pre-multiplied by the factor. False when either text cannot be patched; the texts may
// then be half changed and are to be dropped.
bool PatchGLSLForFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool twoVaryings);

// Whether the vertex text leaves room for two more varying vectors below `maxVaryings`.
bool HasRoomForFogVaryings(std::string_view vertexText, int maxVaryings);

// The number of a "#version" directive that is the first non-blank thing in the text; 0 otherwise.
int GetGLSLVersion(std::string_view text);

// Whether a uniform as the driver lists it is an array: reported size above 1, or a name of at least 4 characters
// ending in "[0]" (`endsWithIndex` tells which).
bool IsArrayUniformName(std::string_view name, int reportedSize, bool& endsWithIndex);
