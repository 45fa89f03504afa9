#pragma once

#include <string>

// The world's programs: one vertex program for every surface, and a fragment program built for each kind
// of surface (textured, laid by the metre, unlit, shadowed) with the other kinds' code left out.
namespace GlWorldShaders {

// Per vertex: position, normal, picture coordinates; per instance: the model matrix, the colour and the
// normal matrix (locations 3 to 10).
extern const char* const kVertex;

std::string Fragment(bool textured, bool worldTile, bool unlit, bool shadows);

} // namespace GlWorldShaders
