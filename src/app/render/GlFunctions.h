/*
 * Keeps one list of GL functions and generates from it whatever has to exist per function. The
 * list is a macro that takes another macro and applies it to each entry: here it declares the
 * pointers, and in the source file it defines them as null and later looks each one up. Load must
 * run with a current context before the first call through a pointer, since until then they are
 * null. The pointers are globals, so the whole process shares one set, and loading again
 * overwrites it.
 */
#pragma once
// The OpenGL 3.3 core functions the front end calls, loaded at run time from the current context.
// Call them as `gl::Clear(...)`. Nothing here links against a GL library's symbols, so the same
// code runs on GLX, EGL or whatever the window system hands out.
#include <GL/glcorearb.h>

namespace app::gl {

// Each entry pairs a pointer type from glcorearb.h with the GL name less its "gl" prefix.
// X(PFNGLCLEARPROC, Clear), for one, declares a variable Clear of that type and fills it from
// loader("glClear"). To call another GL function, add its entry here and nothing else. The two
// parts must belong together: the loader's result is cast to the given type, so a wrong pair still
// compiles and then calls with the wrong signature. Each entry is also a requirement, because Load
// throws if the lookup gives null, even when nothing calls that function. Each line but the last
// needs its closing backslash.
#define APP_GL_FUNCTIONS(X)                                          \
  X(PFNGLGETSTRINGPROC, GetString)                                   \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                               \
  X(PFNGLGETERRORPROC, GetError)                                     \
  X(PFNGLVIEWPORTPROC, Viewport)                                     \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                 \
  X(PFNGLCLEARSTENCILPROC, ClearStencil)                             \
  X(PFNGLCLEARPROC, Clear)                                           \
  X(PFNGLENABLEPROC, Enable)                                         \
  X(PFNGLDISABLEPROC, Disable)                                       \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                   \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                   \
  X(PFNGLCULLFACEPROC, CullFace)                                     \
  X(PFNGLFRONTFACEPROC, FrontFace)                                   \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                   \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                           \
  X(PFNGLSTENCILFUNCPROC, StencilFunc)                               \
  X(PFNGLSTENCILOPPROC, StencilOp)                                   \
  X(PFNGLSTENCILMASKPROC, StencilMask)                               \
  X(PFNGLCREATESHADERPROC, CreateShader)                             \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                             \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                           \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                               \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                     \
  X(PFNGLDELETESHADERPROC, DeleteShader)                             \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                           \
  X(PFNGLATTACHSHADERPROC, AttachShader)                             \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                               \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                             \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                           \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                 \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                 \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                   \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                 \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                 \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                     \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                       \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                       \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                 \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                 \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                 \
  X(PFNGLBUFFERDATAPROC, BufferData)                                 \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)               \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)       \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                             \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)           \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)               \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                       \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                       \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                 \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)       \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)         \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                       \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                     \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)               \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                     \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                 \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                               \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                 \
  X(PFNGLFINISHPROC, Finish)

// The extern makes this a declaration only. Without it, each source file that includes the header
// would define its own copy of the pointers, and linking would fail on duplicate symbols.
#define APP_GL_DECLARE(type, name) extern type name;
// Expanded inside app::gl, which keeps short names such as Enable, Clear or Finish from clashing
// with others in the program.
APP_GL_FUNCTIONS(APP_GL_DECLARE)
#undef APP_GL_DECLARE

/// Looks up a GL function by name in the current context (for example SDL_GL_GetProcAddress).
using ProcLoader = void* (*)(const char* name);

/// Loads every function above through `loader`; needs a current context. Throws std::runtime_error
/// naming the first function the driver lacks. The pointers stay valid while that context lives.
void Load(ProcLoader loader);
/// Whether Load has succeeded in this process.
bool IsLoaded();

}  // namespace app::gl
