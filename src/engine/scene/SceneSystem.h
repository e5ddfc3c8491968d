#pragma once
// A service that lives in a scene and takes part in the frame at fixed points (physics, async,
// tweens, cameras, input). The scene owns its systems; each kind exists once per scene and is
// created the first time something asks for it (`Scene::System<S>()`).
namespace engine {

class Scene;
class SceneObject;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void OnFrameBegin() {}              ///< step 1: input snapshot
  virtual void OnFixedStep(float /*step*/) {}  ///< step 3, after the fixed-step callbacks: physics
  virtual void OnAsync() {}                   ///< step 5: async continuations and interval timers
  virtual void OnTweens() {}                  ///< step 6
  virtual void OnCameras() {}                 ///< step 7: camera choice and blending
  /// Step 8, for each destroyed object before it leaves the scene (also at teardown).
  virtual void OnObjectDestroyed(SceneObject& /*object*/) {}
  /// The scene is being torn down: cancel every wait so coroutine frames unwind and free.
  virtual void OnTeardown() {}
};

}  // namespace engine
