/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into one
 * InputFrame per PollEvents call. The constructor either ends with both handles set or throws
 * WindowError after shutting SDL down, which is why the other methods use the handles unchecked.
 * input_ is the shared state: PollEvents rebuilds it, UpdateDrawableSize writes the pixel size
 * into it, and pointer positions are scaled by that size. PollEvents returns a reference to
 * input_, so the next call overwrites what the caller was given.
 */
#include "app/platform/Window.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Log.h"

namespace app {

// Both pointers start null, and the constructor's retry loop reads them to tell which step failed.
struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int windowWidth = 0, windowHeight = 0;  // screen coordinates, for mouse events
};

namespace {

// The reason is copied before SDL_Quit, which may discard it. SDL is shut down here because a
// constructor that throws never runs ~Window.
[[noreturn]] void Fail(const std::string& step) {
  const std::string reason = SDL_GetError();
  SDL_Quit();
  throw WindowError("Window: " + step + " failed: " + reason +
                    ". Check that a display is available (DISPLAY for X11, or SDL_VIDEODRIVER=offscreen) and "
                    "that the OpenGL driver offers a 3.3 core context.");
}

// SDL applies these attributes when it creates the window and context, so they must be set before
// each attempt. 4 samples ask for one multisample buffer with 4 samples; 0 asks for neither.
void RequestContext(int msaaSamples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples);
}

}  // namespace

Window::Window(const WindowOptions& options) : sdl_(std::make_unique<Handles>()) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("SDL_Init(video)");
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // The offscreen driver is refused only when SDL fell back to it by itself; naming it in
  // SDL_VIDEODRIVER counts as consent, while an empty variable counts as unset.
  if (!options.allowOffscreen && SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 &&
      (asked == nullptr || *asked == '\0')) {
    SDL_Quit();
    throw WindowError(
        "Window: no display found (SDL could only open its offscreen driver, which shows nothing). Run it on a "
        "desktop, set DISPLAY, or use xvfb-run.");
  }
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  msaaSamples_ = std::max(0, options.msaaSamples);
  // Runs at most twice: with 4 samples asked, a failure retries with 0, and a failure at 0 throws.
  // A negative request was raised to 0 above, so the test for the last attempt also catches it.
  for (;;) {
    RequestContext(msaaSamples_);
    sdl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (sdl_->window != nullptr) sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (sdl_->context != nullptr) break;
    if (msaaSamples_ == 0) {
      if (sdl_->window == nullptr) Fail("SDL_CreateWindow with OpenGL");
      // Destroying the window can replace SDL's error text, so the context's reason is saved and
      // put back for Fail to read. It goes through "%s" because a percent sign in it would
      // otherwise be taken as a format.
      const std::string reason = SDL_GetError();
      SDL_DestroyWindow(sdl_->window);
      SDL_SetError("%s", reason.c_str());
      Fail("SDL_GL_CreateContext for OpenGL 3.3 core");
    }
    engine::Log::Warning("Window: no context with " + std::to_string(msaaSamples_) +
                         "x multisampling (" + SDL_GetError() + "); trying without");
    // The window goes too, since its pixel format was chosen with multisampling.
    if (sdl_->window != nullptr) SDL_DestroyWindow(sdl_->window);
    sdl_->window = nullptr;
    msaaSamples_ = 0;
  }
  SDL_SetWindowMinimumSize(sdl_->window, kMinWindowWidth, kMinWindowHeight);
  // The swap interval belongs to the current context, which SDL_GL_CreateContext has just made
  // current. Failing to get vsync is not fatal.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    engine::Log::Warning(std::string("Window: vsync is not available (") + SDL_GetError() + "); frames run unpaced");
  }
  UpdateDrawableSize();
}

Window::~Window() {
  SDL_GL_DeleteContext(sdl_->context);
  SDL_DestroyWindow(sdl_->window);
  SDL_Quit();
}

void* Window::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

std::string Window::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "?";
}

// Both sizes are read together because ToDrawable uses their ratio; a stale one would shift the
// pointer.
void Window::UpdateDrawableSize() {
  SDL_GetWindowSize(sdl_->window, &sdl_->windowWidth, &sdl_->windowHeight);
  SDL_GL_GetDrawableSize(sdl_->window, &input_.width, &input_.height);
}

engine::Vector2 Window::ToDrawable(float windowX, float windowY) const {
  // Mouse events come in screen coordinates, which differ from pixels on high-density displays.
  const float sx = sdl_->windowWidth > 0 ? static_cast<float>(input_.width) / static_cast<float>(sdl_->windowWidth) : 1;
  const float sy =
      sdl_->windowHeight > 0 ? static_cast<float>(input_.height) / static_cast<float>(sdl_->windowHeight) : 1;
  // A window 800 wide with 1600 pixels gives sx = 2, so x = 100 becomes 200. A zero window size
  // scales by 1 instead of dividing by zero.
  return {windowX * sx, windowY * sy};
}

const InputFrame& Window::PollEvents() {
  // Events report changes only, so lasting state is carried across the reset; without this, a
  // finger resting still would drop out of touchesDown. The one-frame fields start empty.
  const bool minimized = input_.minimized;
  std::vector<TouchPoint> touches = std::move(input_.touchesDown);
  const engine::Vector2 mouse = input_.mousePosition;
  const bool mouseDown = input_.mouseLeftDown;
  const int width = input_.width, height = input_.height;
  input_ = InputFrame{};
  input_.minimized = minimized;
  input_.touchesDown = std::move(touches);
  input_.mousePosition = mouse;
  input_.mouseLeftDown = mouseDown;
  input_.width = width;
  input_.height = height;

  auto finger = [&](const SDL_TouchFingerEvent& e, PointerPhase phase) {
    // Finger positions are fractions of the window.
    const engine::Vector2 p{e.x * static_cast<float>(input_.width), e.y * static_cast<float>(input_.height)};
    const auto id = static_cast<std::int64_t>(e.fingerId);
    input_.pointerEvents.push_back({id, phase, p});
    auto held = std::find_if(input_.touchesDown.begin(), input_.touchesDown.end(),
                             [&](const TouchPoint& t) { return t.pointer == id; });
    if (phase == PointerPhase::Up) {
      if (held != input_.touchesDown.end()) input_.touchesDown.erase(held);
    } else if (held != input_.touchesDown.end()) {
      held->position = p;
    } else {
      input_.touchesDown.push_back({id, p});
    }
  };

  // Releases that happen while the window has no focus or is not on screen never reach it: every
  // press ends here, and the button is read again once the window is back.
  auto cancelPresses = [&] {
    // One Cancel covers every pointer; the mouse id is just a filler.
    input_.pointerEvents.push_back({kMousePointer, PointerPhase::Cancel, input_.mousePosition});
    input_.mouseLeftDown = false;
    input_.touchesDown.clear();
  };
  // Sets the flag without adding a Down event, so TouchTracker starts no touch for a button
  // already held when the window comes back.
  auto readButton = [&] { input_.mouseLeftDown = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; };

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: input_.quitRequested = true; break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            input_.minimized = true;
            cancelPresses();
            break;
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_FOCUS_LOST: cancelPresses(); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            input_.minimized = false;
            readButton();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: readButton(); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // UpdateDrawableSize overwrites these. Later events in the same loop are scaled by the
            // new size.
            const int oldWidth = input_.width, oldHeight = input_.height;
            UpdateDrawableSize();
            if (input_.width != oldWidth || input_.height != oldHeight) input_.resized = true;
            break;
          }
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) {
          input_.quitRequested = true;
        } else if (event.key.repeat == 0) {
          input_.keysPressed.emplace_back(SDL_GetKeyName(event.key.keysym.sym));
        }
        break;
      case SDL_MOUSEMOTION:
        // Skipped before mousePosition is written, so a touch does not move the mouse.
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        input_.mousePosition = ToDrawable(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        input_.pointerEvents.push_back({kMousePointer, PointerPhase::Move, input_.mousePosition});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        input_.mousePosition = ToDrawable(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        input_.mouseLeftDown = event.type == SDL_MOUSEBUTTONDOWN;
        input_.pointerEvents.push_back({kMousePointer, input_.mouseLeftDown ? PointerPhase::Down : PointerPhase::Up,
                                        input_.mousePosition});
        break;
      case SDL_FINGERDOWN: finger(event.tfinger, PointerPhase::Down); break;
      case SDL_FINGERMOTION: finger(event.tfinger, PointerPhase::Move); break;
      case SDL_FINGERUP: finger(event.tfinger, PointerPhase::Up); break;
      default: break;
    }
  }
  return input_;
}

// With a null event SDL leaves what arrived in the queue, so the next PollEvents still handles it.
void Window::WaitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

// The back buffer is undefined after the swap, so a frame must be captured before this call.
void Window::SwapBuffers() { SDL_GL_SwapWindow(sdl_->window); }

}  // namespace app
