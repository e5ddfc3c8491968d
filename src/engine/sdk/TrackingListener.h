#pragma once
// The analytics SDK's answer to a tracking-authorization request: one of four outcomes, delivered
// to a listener the caller implements.

namespace engine {

enum class TrackingOutcome { NotDetermined, Restricted, Denied, Authorized };

/// Receives the outcome of AnalyticsSdk::RequestTrackingAuthorization; exactly one method is called
/// per request. The listener must outlive the request (the stand-in answers before it returns).
class TrackingListener {
 public:
  virtual ~TrackingListener() = default;
  /// The player has not been asked yet.
  virtual void OnNotDetermined() = 0;
  /// Tracking is restricted by the device's settings; the player cannot choose.
  virtual void OnRestricted() = 0;
  /// The player refused tracking.
  virtual void OnDenied() = 0;
  /// The player allowed tracking.
  virtual void OnAuthorized() = 0;
};

}  // namespace engine
