#include <exception>
#include <new>
#include <string>

#include "engine/async/Completion.h"
#include "engine/async/Lifetime.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace detail {

namespace {
const std::exception_ptr g_cancelled = std::make_exception_ptr(OperationCancelled());
}  // namespace

const std::exception_ptr& CancelledException() { return g_cancelled; }

void LogUnhandledTaskException(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    // Not one sequence's failure: the frame ends with it once its pass is done (this may run
    // where nothing can be thrown, and a log line needs memory).
    if (Scene* scene = Scene::TryCurrent(); scene && !scene->TearingDown()) scene->FailFrame(e);
  } catch (const OperationCancelled& c) {
    const Scene* scene = Scene::TryCurrent();
    if (scene && scene->TearingDown()) return;  // the scene going away is no error
    Log::Error(std::string("Unhandled exception in an async sequence: ") + c.what());
  } catch (const std::exception& ex) {
    Log::Error(std::string("Unhandled exception in an async sequence: ") + ex.what());
  } catch (...) {
    Log::Error("Unhandled exception in an async sequence: unknown exception");
  }
}

std::shared_ptr<const void> KeepAliveOf(const Component* candidate) {
  if (!candidate) return {};
  // Gives an empty pointer once the last shared owner has gone.
  return candidate->weak_from_this().lock();
}

}  // namespace detail

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      // The remaining tasks are still awaited; if the second and third fail, the second's error is
      // rethrown.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// The explicit void argument selects the template; without it this overload would call itself.
Task<void> BindToLifetime(Task<void> task, SceneObject& object) { return BindToLifetime<void>(std::move(task), object); }

}  // namespace engine
