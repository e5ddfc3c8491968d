#pragma once
// Draws the 3D part of a DrawList with OpenGL 3.3 core: one lit shader, per-mesh colour, depth
// test, blended meshes after the opaque ones, and flat shadows laid on the ground plane. Meshes
// of one shape go out as one instanced draw: a driver's cost per draw call (high on a software
// rasterizer) is paid a few times per frame, not once per mesh.
//
// Edges are smoothed by multisampling into a target of the renderer's own, resolved into the
// default framebuffer at the end of Render, so the window needs no multisampled framebuffer. On a
// software rasterizer (Mesa's llvmpipe, softpipe) it draws straight into the default framebuffer
// instead: there every sample costs as much as a pixel, and the frame rate matters more.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/DrawList.h"
#include "app/render/GlFunctions.h"

namespace app {

class GlRenderer {
 public:
  /// Loads the GL functions through `loader` and builds the shader and the primitive meshes in the
  /// current context, which must stay current and outlive the renderer. `msaaSamples` asks for
  /// that many samples per pixel (0 for none; limited to what the driver offers; none on a software
  /// rasterizer). Throws std::runtime_error naming the shader or function that failed.
  explicit GlRenderer(gl::ProcLoader loader, int msaaSamples = 4);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Clears the default framebuffer of `width` × `height` pixels and draws the meshes of `frame`
  /// into it; the default framebuffer is bound when it returns, for the overlay. A zero-sized
  /// target (a minimised window) draws nothing.
  void Render(const DrawList& frame, int width, int height);
  /// Samples per pixel actually used (0: none).
  int MsaaSamples() const { return samples_; }

  /// "vendor / renderer / version" of the current context, for the log.
  static std::string Describe();

 private:
  struct GpuMesh {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  struct Uniforms {
    GLint viewProjection = -1, flatten = -1, capsule = -1, lit = -1, shadowColor = -1, toLight = -1,
          lightColor = -1, skyAmbient = -1, groundAmbient = -1;
  };
  /// One mesh as the shader reads it per instance.
  struct Instance {
    float model[16];  ///< placement: position and rotation (column-major)
    float color[4];
    float fit[4];     ///< the shape's scale (xyz) and the capsule shift (w), see ShapeFit
  };
  /// Consecutive instances drawn with one call.
  struct Batch {
    PrimitiveShape shape;
    bool mirrored;  ///< an odd number of negative scale components turns the faces inside out
    GLsizei first, count;
  };
  void AddBatches(const std::vector<const MeshItem*>& meshes, bool keepOrder, std::vector<Batch>& out);
  void DrawBatches(const std::vector<Batch>& batches);

  void PrepareTarget(int width, int height);
  void ReleaseTarget();

  GLuint program_ = 0;
  int samples_ = 0;
  // The multisampled target, sized to the last frame (when samples_ > 0).
  GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  Uniforms uniforms_;
  std::array<GpuMesh, 5> meshes_{};  // indexed by PrimitiveShape
  GLuint instanceBuffer_ = 0;
  std::vector<Instance> instances_;  // this frame's, kept to reuse the allocation
};

}  // namespace app
