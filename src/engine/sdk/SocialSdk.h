#pragma once
// Local stand-in for the social-network SDK, with the shape the game calls. One per process: a class
// of static functions over process-wide state, main thread only, no threads of its own.
//
// Initialisation is asynchronous as in the real SDK: Initialize() only records the request; the next
// Pump() completes it (the SDK becomes initialised unless SetInitializationFails(true)) and then calls
// its initialisation callback. The frame runner calls Pump() once per frame; for "completes on the
// next frame" it must run before the frame's game callbacks. "Its screen" is an overlay that the
// front end (a key) or a test shows and hides; showing it calls the hide-or-show callback with
// false (the game is hidden), hiding it calls it with true (the game is shown again).
#include <functional>

namespace engine {

class SocialSdk {
 public:
  using InitializedCallback = std::function<void()>;
  using HideOrShowCallback = std::function<void(bool isGameShown)>;

  /// Whether an initialisation has completed successfully (since the last ResetForTests()).
  static bool IsInitialized();
  /// Records an initialisation request; the next Pump() completes it and calls `onInitialized`.
  /// `onHideUnity` becomes the SDK's hide-or-show callback at once, replacing an earlier one. Each
  /// request gets its own completion, also when one is already pending or the SDK is initialised.
  static void Initialize(InitializedCallback onInitialized, HideOrShowCallback onHideUnity);
  /// Completes the requests recorded before this call, oldest first. Requests made by their callbacks
  /// wait for the next Pump(). A callback's exception leaves Pump(); the requests after it complete at
  /// the next Pump().
  static void Pump();
  /// Reports an app activation; counted whatever the SDK's state.
  static void ActivateApp();
  /// Number of ActivateApp() calls since the last ResetForTests().
  static int ActivationCount();
  /// Number of Initialize() calls since the last ResetForTests().
  static int InitializeRequests();

  /// Shows the SDK's screen over the game: calls the hide-or-show callback with false. Nothing
  /// happens when the screen is already shown; without a callback only the state changes.
  static void ShowOverlay();
  /// Hides the SDK's screen: calls the hide-or-show callback with true. Nothing happens when the
  /// screen is not shown.
  static void HideOverlay();
  /// Whether the SDK's screen is shown.
  static bool IsOverlayShown();

  /// When true, completions do not initialise the SDK (they still call their callback).
  static void SetInitializationFails(bool fails);
  /// Back to the state at process start: not initialised, nothing pending, no callback, no
  /// activations or requests counted, screen hidden, initialisation succeeds.
  static void ResetForTests();
};

}  // namespace engine
