#include "engine/sdk/AnalyticsSdk.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct AnalyticsState {
  std::filesystem::path dataDir;
  bool initialized = false;
  int initializeCalls = 0;
  int trackingRequests = 0;
  TrackingOutcome outcome = TrackingOutcome::Authorized;
  std::vector<AnalyticsSdk::SentEvent> events;
};

// Built on the first call, so use during static initialisation elsewhere does not depend on file
// order.
AnalyticsState& State() {
  static AnalyticsState state;
  return state;
}

void AppendLine(const std::filesystem::path& dataDir, const AnalyticsSdk::SentEvent& event) {
  // ordered_json keeps "time" before "name"; invalid UTF-8 becomes U+FFFD instead of throwing.
  nlohmann::ordered_json line;
  line["time"] = event.time;
  line["name"] = event.name;
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';

  const std::filesystem::path file = dataDir / AnalyticsSdk::kEventsFileName;
  // The error code keeps a failed creation from throwing; a folder that is still missing makes the
  // open below fail.
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
  out.flush();
  // A failed open, write or flush leaves the stream in a failed state, so this one check after the
  // flush covers all three.
  if (!out)
    Log::Warning("Analytics: could not append the event \"" + event.name + "\" to '" + file.string() +
                 "'; it is kept in memory only. Check that the data folder is writable.");
}

}  // namespace

void AnalyticsSdk::Configure(std::filesystem::path dataDir) { State().dataDir = std::move(dataDir); }

void AnalyticsSdk::Initialize() {
  State().initialized = true;
  ++State().initializeCalls;
}

int AnalyticsSdk::InitializeCalls() { return State().initializeCalls; }

bool AnalyticsSdk::IsInitialized() { return State().initialized; }

void AnalyticsSdk::SendDesignEvent(std::string_view name) {
  AnalyticsState& state = State();
  if (!state.initialized) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  SentEvent event{std::chrono::duration_cast<std::chrono::seconds>(now).count(), std::string(name)};
  if (!state.dataDir.empty()) AppendLine(state.dataDir, event);
  // Moved last, because AppendLine still needs the name.
  state.events.push_back(std::move(event));
}

void AnalyticsSdk::RequestTrackingAuthorization(TrackingListener& listener) {
  ++State().trackingRequests;
  switch (State().outcome) {
    case TrackingOutcome::NotDetermined: listener.OnNotDetermined(); return;
    case TrackingOutcome::Restricted: listener.OnRestricted(); return;
    case TrackingOutcome::Denied: listener.OnDenied(); return;
    case TrackingOutcome::Authorized: listener.OnAuthorized(); return;
  }
}

int AnalyticsSdk::TrackingRequests() { return State().trackingRequests; }

void AnalyticsSdk::SetTrackingOutcome(TrackingOutcome outcome) { State().outcome = outcome; }

const std::vector<AnalyticsSdk::SentEvent>& AnalyticsSdk::SentEvents() { return State().events; }

void AnalyticsSdk::ResetForTests() { State() = AnalyticsState{}; }

}  // namespace engine
