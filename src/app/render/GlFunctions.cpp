/*
 * Defines the function pointers and fills them by name from the driver; both steps expand the same
 * list, so they cannot fall out of step.
 */
#include "app/render/GlFunctions.h"

#include <stdexcept>
#include <string>

namespace app::gl {

#define APP_GL_DEFINE(type, name) type name = nullptr;
APP_GL_FUNCTIONS(APP_GL_DEFINE)
#undef APP_GL_DEFINE

namespace {
bool loaded = false;
}  // namespace

// Goes through the list in order and throws at the first missing function, with the pointers
// before it already set; loaded turns true only after the last lookup.
void Load(ProcLoader loader) {
  if (loader == nullptr) throw std::runtime_error("gl::Load: the loader is null; pass SDL_GL_GetProcAddress or alike");
#define APP_GL_LOAD(type, name)                                                                       \
  name = reinterpret_cast<type>(loader("gl" #name));                                                  \
  if (name == nullptr) {                                                                               \
    throw std::runtime_error("gl::Load: the OpenGL driver has no gl" #name "; an OpenGL 3.3 core context " \
                             "must be current before loading");                                       \
  }
  APP_GL_FUNCTIONS(APP_GL_LOAD)
#undef APP_GL_LOAD
  loaded = true;
}

bool IsLoaded() { return loaded; }

}  // namespace app::gl
