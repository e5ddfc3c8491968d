#pragma once
// Local stand-in for the game-analytics SDK, with the shape the game calls. One per process: a class
// of static functions over process-wide state, main thread only, no threads of its own.
//
// Events sent before Initialize() are dropped without a log line, as the real SDK drops them. After
// it, each design event is appended as one JSON line {"time":<unix seconds>,"name":"..."} to
// `analytics-events.jsonl` in the configured data folder (opened, appended, flushed and closed per
// event, so a crash loses nothing already sent), and kept in memory for tests (SentEvents()). Without
// a configured folder the events are kept in memory only. Initialize() and tracking requests are
// counted, so tests can tell one start from several. A line that cannot be written is reported
// as a warning line and the game goes on: analytics never fails a caller.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/TrackingListener.h"

namespace engine {

class AnalyticsSdk {
 public:
  static constexpr const char* kEventsFileName = "analytics-events.jsonl";

  struct SentEvent {
    std::int64_t time;  ///< unix seconds at sending
    std::string name;   ///< exactly as the caller passed it
  };

  /// Sets the folder whose `analytics-events.jsonl` receives the events (created when the first event
  /// is written); an empty path keeps them in memory only. May be called before or after Initialize().
  static void Configure(std::filesystem::path dataDir);
  /// Starts the SDK: from now on design events are recorded. A second call changes nothing.
  static void Initialize();
  /// Whether Initialize() has been called (since the last ResetForTests()).
  static bool IsInitialized();
  /// Number of Initialize() calls since the last ResetForTests(), repeated ones included.
  static int InitializeCalls();
  /// Records a design event named `name` (any text; invalid UTF-8 is written to the file as U+FFFD).
  /// Dropped when the SDK is not initialised.
  static void SendDesignEvent(std::string_view name);
  /// Asks for tracking consent: calls exactly one method of `listener`, chosen by
  /// SetTrackingOutcome(), synchronously before returning. Works whether or not the SDK is initialised.
  static void RequestTrackingAuthorization(TrackingListener& listener);
  /// Number of RequestTrackingAuthorization() calls since the last ResetForTests().
  static int TrackingRequests();

  /// The outcome the next requests report (default: Authorized).
  static void SetTrackingOutcome(TrackingOutcome outcome);
  /// The events recorded since the last ResetForTests(), oldest first.
  static const std::vector<SentEvent>& SentEvents();
  /// Back to the state at process start: not initialised, no folder, no events, no calls counted,
  /// outcome Authorized. Leaves the events file alone.
  static void ResetForTests();
};

}  // namespace engine
