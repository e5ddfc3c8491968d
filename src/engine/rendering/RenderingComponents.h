#pragma once
// Registration of the rendering module's component types with the ComponentRegistry.

namespace engine {

/// Registers MeshRenderer, Camera and VirtualCamera under those names; harmless to call again.
void RegisterRenderingComponents();

}  // namespace engine
