#include "app/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/CameraMatrices.h"
#include "app/render/PrimitiveMesh.h"

namespace app {
namespace {

// The model matrix places and turns; scaling happens here so that capsule halves can move apart
// after it (FitVertex in PrimitiveMesh.cpp does the same on the CPU). The mesh's scale is
// diagonal, so its normals scale by the inverse.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uScale;
uniform vec3 uInverseScale;
uniform float uCapsule;
uniform float uCapsuleShift;
out vec3 vNormal;
void main() {
  vec3 p = aPosition;
  float side = p.y > 0.0 ? 1.0 : -1.0;
  if (uCapsule > 0.5) p.y -= side * 0.5;
  vec3 local = p * uScale;
  if (uCapsule > 0.5) local.y += side * uCapsuleShift;
  vNormal = mat3(uModel) * (aNormal * uInverseScale);
  gl_Position = uViewProjection * (uModel * vec4(local, 1.0));
}
)";

// Half-Lambert keeps the side away from the light readable instead of black; the ambient blends
// from the floor's bounce below to the sky above. Unlit draws (the shadows) take the colour as is.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 fragColor;
void main() {
  if (uLit < 0.5) { fragColor = uColor; return; }
  vec3 n = normalize(vNormal);
  float direct = dot(n, uToLight) * 0.5 + 0.5;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  fragColor = vec4(uColor.rgb * (ambient * 0.6 + uLightColor * direct * 0.58), uColor.a);
}
)";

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

}  // namespace

GlRenderer::GlRenderer(gl::ProcLoader loader) {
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
  uniforms_.model = gl::GetUniformLocation(program_, "uModel");
  uniforms_.viewProjection = gl::GetUniformLocation(program_, "uViewProjection");
  uniforms_.scale = gl::GetUniformLocation(program_, "uScale");
  uniforms_.inverseScale = gl::GetUniformLocation(program_, "uInverseScale");
  uniforms_.capsule = gl::GetUniformLocation(program_, "uCapsule");
  uniforms_.capsuleShift = gl::GetUniformLocation(program_, "uCapsuleShift");
  uniforms_.color = gl::GetUniformLocation(program_, "uColor");
  uniforms_.lit = gl::GetUniformLocation(program_, "uLit");
  uniforms_.toLight = gl::GetUniformLocation(program_, "uToLight");
  uniforms_.lightColor = gl::GetUniformLocation(program_, "uLightColor");
  uniforms_.skyAmbient = gl::GetUniformLocation(program_, "uSkyAmbient");
  uniforms_.groundAmbient = gl::GetUniformLocation(program_, "uGroundAmbient");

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
    gpu.indexCount = static_cast<GLsizei>(data.indices.size());
  }
  gl::BindVertexArray(0);
}

GlRenderer::~GlRenderer() {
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

void GlRenderer::Render(const DrawList& frame, int width, int height) {
  if (width <= 0 || height <= 0) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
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
  const engine::Vector3 toLight = (-frame.light.direction).Normalized();

  gl::UseProgram(program_);
  gl::UniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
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

  // `place` carries the mesh's local space (after FitShape) to the world: position and rotation,
  // and for shadows the flattening onto the ground.
  auto draw = [&](const MeshItem& mesh, const glm::mat4& place, const engine::Color& color) {
    const ShapeFit fit = FitShape(mesh.shape, {mesh.scale.x, mesh.scale.y, mesh.scale.z});
    // The view mirrors (see CameraMatrices.h), so outward faces show clockwise; a mirroring scale
    // flips them once more.
    const int flips = (fit.scale.x < 0 ? 1 : 0) + (fit.scale.y < 0 ? 1 : 0) + (fit.scale.z < 0 ? 1 : 0);
    const bool mirrored = flips % 2 == 1;
    gl::FrontFace(mirrored ? GL_CCW : GL_CW);
    gl::UniformMatrix4fv(uniforms_.model, 1, GL_FALSE, glm::value_ptr(place));
    gl::Uniform3fv(uniforms_.scale, 1, glm::value_ptr(fit.scale));
    // A flat extent (a plane's unused height) must not turn its normals into infinities.
    glm::vec3 inverse;
    for (int i = 0; i < 3; ++i) {
      inverse[i] = std::copysign(1.0f / std::max(std::fabs(fit.scale[i]), 1e-6f), fit.scale[i]);
    }
    gl::Uniform3fv(uniforms_.inverseScale, 1, glm::value_ptr(inverse));
    gl::Uniform1f(uniforms_.capsule, fit.capsule ? 1.0f : 0.0f);
    gl::Uniform1f(uniforms_.capsuleShift, fit.capsuleShift);
    const glm::vec4 rgba{color.r, color.g, color.b, color.a};
    gl::Uniform4fv(uniforms_.color, 1, glm::value_ptr(rgba));
    const auto shape = static_cast<std::size_t>(mesh.shape);
    if (shape >= meshes_.size()) return;  // not a shape this renderer knows: nothing to draw
    const GpuMesh& gpu = meshes_[shape];
    gl::BindVertexArray(gpu.vertexArray);
    gl::DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  };
  auto placement = [](const MeshItem& mesh) {
    return ModelMatrix(mesh.position, mesh.rotation, engine::Vector3::One());
  };

  gl::Uniform1f(uniforms_.lit, 1.0f);
  gl::Disable(GL_BLEND);
  for (const MeshItem& mesh : frame.meshes) {
    if (!IsBlended(mesh)) draw(mesh, placement(mesh), mesh.color);
  }

  // Shadows: each caster squashed onto the ground along the light, drawn once per pixel (the
  // stencil goes from 1 to 2) so overlapping shadows do not darken twice.
  if (frame.light.shadowOpacity > 0 && frame.light.direction.y < -1e-3f) {
    const glm::mat4 flatten = GroundShadowMatrix(frame.light.direction, frame.groundHeight);
    gl::Uniform1f(uniforms_.lit, 0.0f);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);  // flattening folds every face into the plane, facing either way
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -4.0f);
    gl::StencilFunc(GL_EQUAL, 1, 0xFF);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (const MeshItem& mesh : frame.meshes) {
      if (!mesh.castsShadow || IsBlended(mesh) || mesh.shape == PrimitiveShape::Plane) continue;
      draw(mesh, flatten * placement(mesh), {0.1f, 0.06f, 0.04f, frame.light.shadowOpacity});
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::Enable(GL_CULL_FACE);
    gl::Uniform1f(uniforms_.lit, 1.0f);
  }
  gl::Disable(GL_STENCIL_TEST);

  // Blended meshes, farthest first, over everything opaque; they write no depth.
  std::vector<const MeshItem*> blended;
  for (const MeshItem& mesh : frame.meshes) {
    if (IsBlended(mesh) && mesh.color.a > 0) blended.push_back(&mesh);
  }
  if (!blended.empty()) {
    auto depth = [&](const MeshItem* m) {
      return (view * glm::vec4(m->position.x, m->position.y, m->position.z, 1.0f)).z;  // more negative = farther
    };
    std::stable_sort(blended.begin(), blended.end(),
                     [&](const MeshItem* a, const MeshItem* b) { return depth(a) < depth(b); });
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    for (const MeshItem* mesh : blended) draw(*mesh, placement(*mesh), mesh->color);
  }

  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_DEPTH_TEST);
  gl::FrontFace(GL_CCW);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
}

}  // namespace app
