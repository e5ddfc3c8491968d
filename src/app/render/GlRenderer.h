#pragma once
// Draws the 3D part of a DrawList with OpenGL 3.3 core: one lit shader, per-mesh colour, depth
// test, blended meshes after the opaque ones, and flat shadows laid on the ground plane.
#include <array>
#include <cstdint>
#include <string>

#include "app/render/DrawList.h"
#include "app/render/GlFunctions.h"

namespace app {

class GlRenderer {
 public:
  /// Loads the GL functions through `loader` and builds the shader and the primitive meshes in the
  /// current context, which must stay current and outlive the renderer. Throws std::runtime_error
  /// naming the shader or function that failed.
  explicit GlRenderer(gl::ProcLoader loader);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Clears the default framebuffer of `width` × `height` pixels and draws the meshes of `frame`.
  /// A zero-sized target (a minimised window) draws nothing.
  void Render(const DrawList& frame, int width, int height);

  /// "vendor / renderer / version" of the current context, for the log.
  static std::string Describe();

 private:
  struct GpuMesh {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  struct Uniforms {
    GLint model = -1, viewProjection = -1, scale = -1, inverseScale = -1, capsule = -1, capsuleShift = -1,
          color = -1, lit = -1, toLight = -1, lightColor = -1, skyAmbient = -1, groundAmbient = -1;
  };

  GLuint program_ = 0;
  Uniforms uniforms_;
  std::array<GpuMesh, 5> meshes_{};  // indexed by PrimitiveShape
};

}  // namespace app
