/*
 * Drops log lines under a threshold and hands the rest to one process-wide sink. Sink and
 * threshold live in function-local statics, so code that logs during static initialization finds
 * them ready. A LogCapture puts its own sink in that slot and restores the earlier one when it
 * dies, so nested captures must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine {
namespace {

void StandardErrorSink(LogLevel level, std::string_view text) {
  // The view need not end in a zero byte, so its length goes along as the precision of %.*s.
  std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = StandardErrorSink;
  return sink;
}

LogLevel& MinimumLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
  CurrentSink()(level, text);
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = sink ? std::move(sink) : Sink(StandardErrorSink);
  return old;
}

bool Log::ParseLevel(std::string_view name, LogLevel& out) {
  std::string lower(name);
  // tolower is undefined for negative char values, hence the unsigned char parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "info") out = LogLevel::Info;
  else if (lower == "warning" || lower == "warn") out = LogLevel::Warning;
  else if (lower == "error") out = LogLevel::Error;
  else return false;
  return true;
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the capture has to stay at one address while installed. Lines under
  // the minimum level never get here.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
