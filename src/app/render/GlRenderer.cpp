#include "app/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/CameraMatrices.h"
#include "app/render/PrimitiveMesh.h"

namespace app {
namespace {

// Per instance: the placement (position and rotation) and the shape's fit to its box. Scaling
// happens here so that capsule halves can move apart after it (FitVertex in PrimitiveMesh.cpp
// does the same on the CPU). The scale is diagonal, so normals scale by its inverse; a flat
// extent (a plane's unused height) must not turn them into zeros or infinities. Shadows squash
// the placed mesh onto the ground (uFlatten); everything else draws with the identity there.
//
// Light is computed per vertex: the primitives' faces are flat or finely divided, so it looks
// the same, and a software rasterizer then shades each pixel with one interpolated colour.
// Half-Lambert keeps the side away from the light readable instead of black; the ambient blends
// from the floor's bounce below to the sky above. Unlit draws (the shadows) take one colour.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iFit;
uniform mat4 uViewProjection;
uniform mat4 uFlatten;
uniform float uCapsule;
uniform float uLit;
uniform vec4 uShadowColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec3 p = aPosition;
  float side = p.y > 0.0 ? 1.0 : -1.0;
  if (uCapsule > 0.5) p.y -= side * 0.5;
  vec3 local = p * iFit.xyz;
  if (uCapsule > 0.5) local.y += side * iFit.w;
  gl_Position = uViewProjection * (uFlatten * (model * vec4(local, 1.0)));
  if (uLit < 0.5) {
    vColor = uShadowColor;
    return;
  }
  vec3 signs = mix(vec3(1.0), vec3(-1.0), lessThan(iFit.xyz, vec3(0.0)));
  vec3 inverseScale = signs / max(abs(iFit.xyz), vec3(1e-6));
  vec3 n = normalize(mat3(model) * (aNormal * inverseScale));
  float direct = dot(n, uToLight) * 0.5 + 0.5;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vColor = vec4(iColor.rgb * (ambient * 0.6 + uLightColor * direct * 0.58), iColor.a);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr GLuint kFirstInstanceAttribute = 2;  // four columns of the placement, colour, fit

GLuint Compile(GLenum kind, const char* source, const char* name) {
  const GLuint shader = gl::CreateShader(kind);
  gl::ShaderSource(shader, 1, &source, nullptr);
  gl::CompileShader(shader);
  GLint ok = 0;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    gl::DeleteShader(shader);
    throw std::runtime_error(std::string("GlRenderer: the ") + name + " shader does not compile: " + log);
  }
  return shader;
}

GLuint Link(GLuint vertex, GLuint fragment) {
  const GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vertex);
  gl::AttachShader(program, fragment);
  gl::LinkProgram(program);
  gl::DeleteShader(vertex);
  gl::DeleteShader(fragment);
  GLint ok = 0;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
    gl::DeleteProgram(program);
    throw std::runtime_error(std::string("GlRenderer: the mesh shader does not link: ") + log);
  }
  return program;
}

glm::vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

bool IsBlended(const MeshItem& mesh) { return mesh.color.a < 1.0f; }

bool IsSoftwareRasterizer() {
  const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "SWR"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

GlRenderer::GlRenderer(gl::ProcLoader loader, int msaaSamples) {
  gl::Load(loader);
  GLint major = 0, minor = 0;
  gl::GetIntegerv(GL_MAJOR_VERSION, &major);
  gl::GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33) {
    throw std::runtime_error("GlRenderer: the current context is OpenGL " + std::to_string(major) + "." +
                             std::to_string(minor) + " (" + Describe() + "); it needs 3.3 core or later");
  }
  program_ = Link(Compile(GL_VERTEX_SHADER, kVertexShader, "mesh vertex"),
                  Compile(GL_FRAGMENT_SHADER, kFragmentShader, "mesh fragment"));
  uniforms_.viewProjection = gl::GetUniformLocation(program_, "uViewProjection");
  uniforms_.flatten = gl::GetUniformLocation(program_, "uFlatten");
  uniforms_.capsule = gl::GetUniformLocation(program_, "uCapsule");
  uniforms_.lit = gl::GetUniformLocation(program_, "uLit");
  uniforms_.shadowColor = gl::GetUniformLocation(program_, "uShadowColor");
  uniforms_.toLight = gl::GetUniformLocation(program_, "uToLight");
  uniforms_.lightColor = gl::GetUniformLocation(program_, "uLightColor");
  uniforms_.skyAmbient = gl::GetUniformLocation(program_, "uSkyAmbient");
  uniforms_.groundAmbient = gl::GetUniformLocation(program_, "uGroundAmbient");

  gl::GenBuffers(1, &instanceBuffer_);
  for (int shape = 0; shape < static_cast<int>(meshes_.size()); ++shape) {
    const MeshData data = BuildPrimitiveMesh(static_cast<PrimitiveShape>(shape));
    GpuMesh& gpu = meshes_[static_cast<std::size_t>(shape)];
    gl::GenVertexArrays(1, &gpu.vertexArray);
    gl::GenBuffers(1, &gpu.vertexBuffer);
    gl::GenBuffers(1, &gpu.indexBuffer);
    gl::BindVertexArray(gpu.vertexArray);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(1);
    // The instance attributes point into instanceBuffer_ at each draw's own range (DrawBatches).
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 6; ++a) {
      gl::EnableVertexAttribArray(a);
      gl::VertexAttribDivisor(a, 1);
    }
    gpu.indexCount = static_cast<GLsizei>(data.indices.size());
  }
  gl::BindVertexArray(0);

  GLint maxSamples = 0;
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = IsSoftwareRasterizer() ? 0 : std::clamp(msaaSamples, 0, std::max(0, maxSamples));
}

void GlRenderer::PrepareTarget(int width, int height) {
  if (framebuffer_ != 0 && width == targetWidth_ && height == targetHeight_) return;
  ReleaseTarget();
  gl::GenFramebuffers(1, &framebuffer_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl::GenRenderbuffers(1, &colorBuffer_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  gl::GenRenderbuffers(1, &depthBuffer_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // The driver cannot multisample this target: draw without, as on a software rasterizer.
    ReleaseTarget();
    samples_ = 0;
    return;
  }
  targetWidth_ = width;
  targetHeight_ = height;
}

void GlRenderer::ReleaseTarget() {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (framebuffer_ != 0) gl::DeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_ != 0) gl::DeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_ != 0) gl::DeleteRenderbuffers(1, &depthBuffer_);
  framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
  targetWidth_ = targetHeight_ = 0;
}

GlRenderer::~GlRenderer() {
  ReleaseTarget();
  gl::DeleteBuffers(1, &instanceBuffer_);
  for (GpuMesh& gpu : meshes_) {
    gl::DeleteBuffers(1, &gpu.indexBuffer);
    gl::DeleteBuffers(1, &gpu.vertexBuffer);
    gl::DeleteVertexArrays(1, &gpu.vertexArray);
  }
  gl::DeleteProgram(program_);
}

std::string GlRenderer::Describe() {
  auto str = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(gl::GetString(name));
    return std::string(s ? s : "?");
  };
  return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

void GlRenderer::AddBatches(const std::vector<const MeshItem*>& meshes, bool keepOrder, std::vector<Batch>& out) {
  auto instanceOf = [](const MeshItem& mesh) {
    const ShapeFit fit = FitShape(mesh.shape, {mesh.scale.x, mesh.scale.y, mesh.scale.z});
    const glm::mat4 model = ModelMatrix(mesh.position, mesh.rotation, engine::Vector3::One());
    Instance instance{};
    std::copy_n(glm::value_ptr(model), 16, instance.model);
    const engine::Color& c = mesh.color;
    instance.color[0] = c.r, instance.color[1] = c.g, instance.color[2] = c.b, instance.color[3] = c.a;
    instance.fit[0] = fit.scale.x, instance.fit[1] = fit.scale.y, instance.fit[2] = fit.scale.z;
    instance.fit[3] = fit.capsuleShift;
    return instance;
  };
  auto mirrored = [](const MeshItem& mesh) {
    const int flips = (mesh.scale.x < 0 ? 1 : 0) + (mesh.scale.y < 0 ? 1 : 0) + (mesh.scale.z < 0 ? 1 : 0);
    return flips % 2 == 1;
  };
  auto append = [&](const MeshItem& mesh) {
    const auto first = static_cast<GLsizei>(instances_.size());
    instances_.push_back(instanceOf(mesh));
    if (!out.empty() && out.back().shape == mesh.shape && out.back().mirrored == mirrored(mesh) &&
        out.back().first + out.back().count == first) {
      ++out.back().count;
    } else {
      out.push_back({mesh.shape, mirrored(mesh), first, 1});
    }
  };
  if (keepOrder) {
    for (const MeshItem* mesh : meshes) append(*mesh);
    return;
  }
  // One batch per shape and facing, each in the order given; planes (floors) last.
  constexpr PrimitiveShape kOrder[] = {PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                                       PrimitiveShape::Capsule, PrimitiveShape::Plane};
  for (PrimitiveShape shape : kOrder) {
    for (bool flipped : {false, true}) {
      for (const MeshItem* mesh : meshes) {
        if (mesh->shape == shape && mirrored(*mesh) == flipped) append(*mesh);
      }
    }
  }
}

void GlRenderer::DrawBatches(const std::vector<Batch>& batches) {
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (const Batch& batch : batches) {
    const auto shape = static_cast<std::size_t>(batch.shape);
    if (shape >= meshes_.size()) continue;  // not a shape this renderer knows: nothing to draw
    const GpuMesh& gpu = meshes_[shape];
    gl::BindVertexArray(gpu.vertexArray);
    const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      gl::VertexAttribPointer(kFirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
    }
    gl::VertexAttribPointer(kFirstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    gl::VertexAttribPointer(kFirstInstanceAttribute + 5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(base + offsetof(Instance, fit)));
    gl::Uniform1f(uniforms_.capsule, batch.shape == PrimitiveShape::Capsule ? 1.0f : 0.0f);
    // The view mirrors (see CameraMatrices.h), so outward faces show clockwise; a mirroring scale
    // flips them once more.
    gl::FrontFace(batch.mirrored ? GL_CCW : GL_CW);
    gl::DrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
  }
}

void GlRenderer::Render(const DrawList& frame, int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (samples_ > 0) PrepareTarget(width, height);
  gl::BindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? framebuffer_ : 0);
  gl::Viewport(0, 0, width, height);
  const engine::Color& clear = frame.clearColor;
  gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
  gl::ClearStencil(0);
  gl::DepthMask(GL_TRUE);
  gl::StencilMask(0xFF);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  const glm::mat4 view = ViewMatrix(frame.camera);
  const glm::mat4 viewProjection =
      ProjectionMatrix(frame.camera, static_cast<float>(width) / static_cast<float>(height)) * view;
  auto depth = [&](const MeshItem* m) {  // view-space z: more negative is farther
    return (view * glm::vec4(m->position.x, m->position.y, m->position.z, 1.0f)).z;
  };

  // Opaque meshes nearest first, so the depth test spares the shading of what lies behind (a
  // software rasterizer pays for every fragment shaded); blended ones farthest first, over them.
  std::vector<std::pair<float, const MeshItem*>> opaqueByDepth, blendedByDepth;
  for (const MeshItem& mesh : frame.meshes) {
    if (IsBlended(mesh)) {
      if (mesh.color.a > 0) blendedByDepth.emplace_back(depth(&mesh), &mesh);
    } else {
      opaqueByDepth.emplace_back(depth(&mesh), &mesh);
    }
  }
  std::stable_sort(opaqueByDepth.begin(), opaqueByDepth.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::stable_sort(blendedByDepth.begin(), blendedByDepth.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const MeshItem*> opaque, casters, blended;
  for (const auto& [key, mesh] : opaqueByDepth) {
    opaque.push_back(mesh);
    if (mesh->castsShadow && mesh->shape != PrimitiveShape::Plane) casters.push_back(mesh);
  }
  for (const auto& [key, mesh] : blendedByDepth) blended.push_back(mesh);

  instances_.clear();
  std::vector<Batch> opaqueBatches, casterBatches, blendedBatches;
  AddBatches(opaque, false, opaqueBatches);
  const bool shadows = frame.light.shadowOpacity > 0 && frame.light.direction.y < -1e-3f;
  if (shadows) AddBatches(casters, false, casterBatches);
  AddBatches(blended, true, blendedBatches);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);

  const engine::Vector3 toLight = (-frame.light.direction).Normalized();
  gl::UseProgram(program_);
  gl::UniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::mat4 identity(1.0f);
  gl::UniformMatrix4fv(uniforms_.flatten, 1, GL_FALSE, glm::value_ptr(identity));
  const glm::vec3 toLightGl{toLight.x, toLight.y, toLight.z};
  gl::Uniform3fv(uniforms_.toLight, 1, glm::value_ptr(toLightGl));
  const glm::vec3 lightColor = Rgb(frame.light.color), sky = Rgb(frame.light.skyAmbient),
                  ground = Rgb(frame.light.groundAmbient);
  gl::Uniform3fv(uniforms_.lightColor, 1, glm::value_ptr(lightColor));
  gl::Uniform3fv(uniforms_.skyAmbient, 1, glm::value_ptr(sky));
  gl::Uniform3fv(uniforms_.groundAmbient, 1, glm::value_ptr(ground));

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Every opaque pixel marks the stencil, so shadows land on drawn surfaces only, never on the
  // clear colour beyond the floor's edge.
  gl::Enable(GL_STENCIL_TEST);
  gl::StencilFunc(GL_ALWAYS, 1, 0xFF);
  gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  gl::Uniform1f(uniforms_.lit, 1.0f);
  gl::Disable(GL_BLEND);
  DrawBatches(opaqueBatches);

  // Shadows: each caster squashed onto the ground along the light, drawn once per pixel (the
  // stencil goes from 1 to 2) so overlapping shadows do not darken twice. A closed shape's
  // faces fold onto its shadow twice, once those turned to the light and once the others; seen
  // from above, as the camera sees the floor, the first keep their front-facing turn, so culling
  // the back faces draws each shadow pixel once.
  if (shadows) {
    const glm::mat4 flatten = GroundShadowMatrix(frame.light.direction, frame.groundHeight);
    gl::UniformMatrix4fv(uniforms_.flatten, 1, GL_FALSE, glm::value_ptr(flatten));
    const glm::vec4 shadowColor{0.1f, 0.06f, 0.04f, frame.light.shadowOpacity};
    gl::Uniform4fv(uniforms_.shadowColor, 1, glm::value_ptr(shadowColor));
    gl::Uniform1f(uniforms_.lit, 0.0f);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -4.0f);
    gl::StencilFunc(GL_EQUAL, 1, 0xFF);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    DrawBatches(casterBatches);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::UniformMatrix4fv(uniforms_.flatten, 1, GL_FALSE, glm::value_ptr(identity));
    gl::Uniform1f(uniforms_.lit, 1.0f);
  }
  gl::Disable(GL_STENCIL_TEST);

  // Blended meshes over everything opaque; they write no depth.
  if (!blendedBatches.empty()) {
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    DrawBatches(blendedBatches);
  }

  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_DEPTH_TEST);
  gl::FrontFace(GL_CCW);
  gl::BindVertexArray(0);
  gl::BindBuffer(GL_ARRAY_BUFFER, 0);
  gl::UseProgram(0);

  if (samples_ > 0) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

}  // namespace app
