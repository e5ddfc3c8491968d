#include "engine/sdk/SocialSdk.h"

#include <cstddef>
#include <deque>
#include <utility>

namespace engine {
namespace {

struct SocialState {
  bool initialized = false;
  bool initializationFails = false;
  bool overlayShown = false;
  int activations = 0;
  int initializeRequests = 0;
  std::deque<SocialSdk::InitializedCallback> pending;
  SocialSdk::HideOrShowCallback hideOrShow;
};

SocialState& State() {
  static SocialState state;
  return state;
}

// Copied before the call: the callback may replace itself through Initialize().
void CallHideOrShow(bool isGameShown) {
  if (SocialSdk::HideOrShowCallback callback = State().hideOrShow) callback(isGameShown);
}

}  // namespace

bool SocialSdk::IsInitialized() { return State().initialized; }

void SocialSdk::Initialize(InitializedCallback onInitialized, HideOrShowCallback onHideUnity) {
  SocialState& state = State();
  ++state.initializeRequests;
  state.pending.push_back(std::move(onInitialized));
  state.hideOrShow = std::move(onHideUnity);
}

void SocialSdk::Pump() {
  SocialState& state = State();
  // Only the requests present now: those their callbacks add belong to the next frame.
  for (std::size_t due = state.pending.size(); due > 0 && !state.pending.empty(); --due) {
    // Taken off the queue before the call, so a callback that throws is not run again. With two
    // requests pending, a third added by the first callback stays queued, since due started at 2.
    InitializedCallback callback = std::move(state.pending.front());
    state.pending.pop_front();
    if (!state.initializationFails) state.initialized = true;
    if (callback) callback();
  }
}

void SocialSdk::ActivateApp() { ++State().activations; }

int SocialSdk::ActivationCount() { return State().activations; }

int SocialSdk::InitializeRequests() { return State().initializeRequests; }

void SocialSdk::ShowOverlay() {
  if (State().overlayShown) return;
  // Set before the callback runs, so a nested ShowOverlay returns early instead of recursing.
  State().overlayShown = true;
  CallHideOrShow(false);
}

void SocialSdk::HideOverlay() {
  if (!State().overlayShown) return;
  State().overlayShown = false;
  CallHideOrShow(true);
}

bool SocialSdk::IsOverlayShown() { return State().overlayShown; }

void SocialSdk::SetInitializationFails(bool fails) { State().initializationFails = fails; }

void SocialSdk::ResetForTests() { State() = SocialState{}; }

}  // namespace engine
