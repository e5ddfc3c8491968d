/*
 * Drives the static AnalyticsSdk through its required order: Configure names a folder, Initialize
 * opens the gate, and SendDesignEvent then records an event in memory and appends it as a JSON
 * line to a file in that folder. The tests compare SentEvents with the lines read back by
 * FileLines, including odd names, a restart and a folder that cannot be written. The last test
 * checks which listener callback a tracking request makes.
 */
#include "engine/sdk/AnalyticsSdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/TempFolder.h"

namespace engine {
namespace {

class AnalyticsSdkTest : public ::testing::Test {
 protected:
  // The SDK's state is static and would carry over from one test to the next, so it is reset on
  // both sides of each test.
  void SetUp() override { AnalyticsSdk::ResetForTests(); }
  void TearDown() override { AnalyticsSdk::ResetForTests(); }

  // Reads the file anew at each call. A missing file yields an empty list, because the stream
  // fails to open and the loop ends at once.
  std::vector<std::string> FileLines() const {
    std::ifstream in(dir_ / AnalyticsSdk::kEventsFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing::TempFolder dir_;
};

// Whole seconds, rounded down. Taken before and after sending, two readings bracket the event
// times even if the second changes in between.
std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST_F(AnalyticsSdkTest, EventsBeforeInitialisationAreDropped) {
  AnalyticsSdk::Configure(dir_.Path());
  // The folder is configured but Initialize has not run, so the event must reach neither memory
  // nor disk; not even an empty file may appear.
  AnalyticsSdk::SendDesignEvent("Buy shelf1");
  EXPECT_FALSE(AnalyticsSdk::IsInitialized());
  EXPECT_TRUE(AnalyticsSdk::SentEvents().empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / AnalyticsSdk::kEventsFileName));

  AnalyticsSdk::Initialize();
  AnalyticsSdk::Initialize();  // a second start changes nothing
  AnalyticsSdk::SendDesignEvent("Buy shelf2");
  ASSERT_EQ(AnalyticsSdk::SentEvents().size(), 1u);
  EXPECT_EQ(AnalyticsSdk::SentEvents()[0].name, "Buy shelf2");
  EXPECT_EQ(FileLines().size(), 1u);
}

TEST_F(AnalyticsSdkTest, EachEventIsOneJsonLineWithTimeThenName) {
  // Quotes, a backslash, a line break, non-ASCII text and an empty name all have to survive the
  // round trip. A line break written raw would split its event and give eight lines for these
  // seven names.
  const std::vector<std::string> names = {
      "CreateSpeedLevel : 2", "Buy shelf1", "say \"hi\"", "back\\slash", "Книжная лавка 書店 🎉", "two\nlines", "",
  };
  AnalyticsSdk::Configure(dir_.Path());
  AnalyticsSdk::Initialize();
  const auto before = UnixNow();
  for (const auto& name : names) AnalyticsSdk::SendDesignEvent(name);
  const auto after = UnixNow();

  const auto lines = FileLines();
  // Fatal checks, since the loop below indexes both lists by the position in names.
  ASSERT_EQ(lines.size(), names.size());
  ASSERT_EQ(AnalyticsSdk::SentEvents().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Tested on the raw text because the default nlohmann::json object sorts its keys and would
    // hide the written order. With position 0, rfind can match at the start only.
    EXPECT_EQ(lines[i].rfind("{\"time\":", 0), 0u);
    const auto event = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(event.size(), 2u);
    EXPECT_EQ(event.at("name").get<std::string>(), names[i]);
    ASSERT_TRUE(event.at("time").is_number_integer());
    EXPECT_GE(event.at("time").get<std::int64_t>(), before);
    EXPECT_LE(event.at("time").get<std::int64_t>(), after);
    EXPECT_EQ(AnalyticsSdk::SentEvents()[i].name, names[i]);
    EXPECT_EQ(AnalyticsSdk::SentEvents()[i].time, event.at("time").get<std::int64_t>());
  }
}

TEST_F(AnalyticsSdkTest, AppendsToTheEventsOfEarlierRuns) {
  AnalyticsSdk::Configure(dir_.Path());
  AnalyticsSdk::Initialize();
  AnalyticsSdk::SendDesignEvent("first run");
  // Plays the part of a program restart: the SDK has to be configured and initialised again, while
  // the file stays in the folder. Truncating it on the second run would leave one line instead of
  // two.
  AnalyticsSdk::ResetForTests();
  AnalyticsSdk::Configure(dir_.Path());
  AnalyticsSdk::Initialize();
  AnalyticsSdk::SendDesignEvent("second run");
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[1]).at("name"), "second run");
}

TEST_F(AnalyticsSdkTest, InvalidUtf8IsWrittenAsReplacementCharacters) {
  AnalyticsSdk::Configure(dir_.Path());
  AnalyticsSdk::Initialize();
  AnalyticsSdk::SendDesignEvent("bad \xff\xfe byte");
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  // Neither 0xFF nor 0xFE can occur in UTF-8. Each becomes one U+FFFD, the bytes EF BF BD, so two
  // of them stand in the file, while the copy in memory keeps the raw bytes.
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("name"), "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
  EXPECT_EQ(AnalyticsSdk::SentEvents().at(0).name, "bad \xff\xfe byte");
}

TEST_F(AnalyticsSdkTest, WithoutAFolderOrWithAnUnwritableOneEventsStayInMemory) {
  // No Configure call comes first, so there is no folder to write to and the event is kept in
  // memory.
  AnalyticsSdk::Initialize();
  AnalyticsSdk::SendDesignEvent("memory only");

  testing::WriteFile(dir_ / "file", "not a folder");
  // The parent of this path is a regular file, so no folder can be created there.
  AnalyticsSdk::Configure(dir_ / "file" / "data");
  LogCapture log;
  AnalyticsSdk::SendDesignEvent("unwritable");
  EXPECT_EQ(log.Count(LogLevel::Warning, (dir_ / "file" / "data").string()), 1);

  ASSERT_EQ(AnalyticsSdk::SentEvents().size(), 2u);
  EXPECT_EQ(AnalyticsSdk::SentEvents()[1].name, "unwritable");
}

// Each callback adds its own word, so comparing the whole list detects a wrong outcome as well as
// an extra call.
class RecordingListener : public TrackingListener {
 public:
  void OnNotDetermined() override { calls.push_back("not determined"); }
  void OnRestricted() override { calls.push_back("restricted"); }
  void OnDenied() override { calls.push_back("denied"); }
  void OnAuthorized() override { calls.push_back("authorized"); }
  std::vector<std::string> calls;
};

TEST_F(AnalyticsSdkTest, TrackingRequestCallsTheOneOutcomeThatIsSet) {
  {
    // Has to come before the loop, which changes the outcome and so would hide the default.
    RecordingListener listener;
    AnalyticsSdk::RequestTrackingAuthorization(listener);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"authorized"}) << "the default outcome";
  }
  const std::pair<TrackingOutcome, const char*> cases[] = {
      {TrackingOutcome::NotDetermined, "not determined"},
      {TrackingOutcome::Restricted, "restricted"},
      {TrackingOutcome::Denied, "denied"},
      {TrackingOutcome::Authorized, "authorized"},
  };
  for (const auto& [outcome, expected] : cases) {
    AnalyticsSdk::SetTrackingOutcome(outcome);
    // A new listener for each case, so its list holds the calls of one request.
    RecordingListener listener;
    AnalyticsSdk::RequestTrackingAuthorization(listener);
    EXPECT_EQ(listener.calls, std::vector<std::string>{expected});
  }
}

}  // namespace
}  // namespace engine
