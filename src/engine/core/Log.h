#pragma once
// Plain-text log lines at three levels. One process-wide sink (standard error by default);
// tests swap it for a LogCapture. Single-threaded like the rest of the engine.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Lines below this level are dropped before they reach the sink (default: Info).
  static void SetMinimumLevel(LogLevel level);
  /// Replaces the sink; an empty function restores the standard-error sink. Returns the old one.
  static Sink SetSink(Sink sink);
  /// Parses "info", "warning" or "error" (case-insensitive); false for anything else.
  static bool ParseLevel(std::string_view name, LogLevel& out);
};

/// Collects every line written while it lives (and still forwards nothing to standard error).
/// Nests: the previous sink comes back when the capture ends.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  /// Texts of the lines at `level`, in order.
  std::vector<std::string> Texts(LogLevel level) const;
  /// Number of lines at `level` whose text contains `fragment`.
  int Count(LogLevel level, std::string_view fragment = {}) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

const char* ToString(LogLevel level);

}  // namespace engine
