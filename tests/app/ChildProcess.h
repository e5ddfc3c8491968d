#pragma once
// Runs a program in a child process, without a shell, and collects its exit status and output.
// The child can be given a setup of its own (another user, resource limits), as a player's machine
// might impose it, and can run alongside the test (Child::Start) or to its end (RunChild).
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace app_test {

struct ChildResult {
  int exitCode = -1;   ///< 128 + signal when it was killed; -1 when it could not start
  std::string out;     ///< standard output
  std::string err;     ///< standard error
};

/// What the child process gets beyond its command line and environment.
struct ChildSetup {
  /// Runs the child as this user id (group id the same); needs the test to run as root.
  std::optional<uid_t> user;
  /// RLIMIT_FSIZE in bytes: a write past it fails with EFBIG, as on a full disk (SIGXFSZ is ignored).
  std::optional<rlim_t> fileSizeLimit;
  /// RLIMIT_DATA in bytes: the heap and private memory the child may have; allocation beyond it fails.
  std::optional<rlim_t> dataLimit;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Whether `program` is an executable file in a folder of PATH; the full path in `found`.
inline bool OnPath(const std::string& program, std::string* found = nullptr) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
      if (found != nullptr) *found = candidate.string();
      return true;
    }
  }
  return false;
}

/// A child process started by Start(); killed (SIGKILL) when dropped before Wait().
class Child {
 public:
  /// Starts argv (argv[0] searched on PATH unless it holds a '/') with `extraEnv` ("NAME=value")
  /// put before the inherited environment; its output goes through files in `scratch`, which must
  /// exist. A child that cannot start reports exit code -1 from Wait().
  static Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                     const std::filesystem::path& scratch, const ChildSetup& setup = {}) {
    static int started = 0;
    const std::string stem = "child-" + std::to_string(++started);
    Child child(scratch / (stem + ".out"), scratch / (stem + ".err"));
    std::string program = argv.at(0);
    if (program.find('/') == std::string::npos && !OnPath(argv[0], &program)) {
      child.startError_ = "cannot find " + argv[0] + " on PATH";
      return child;
    }
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<std::string> args = argv;
    const auto pointers = [](std::vector<std::string>& strings) {
      std::vector<char*> out;
      for (std::string& s : strings) out.push_back(s.data());
      out.push_back(nullptr);
      return out;
    };
    std::vector<char*> argp = pointers(args), envp = pointers(env);

    // Everything is prepared above: after fork() the child calls async-signal-safe functions only.
    const pid_t pid = ::fork();
    if (pid == 0) {
      const auto redirect = [](const char* file, int flags, int fd) {
        const int opened = ::open(file, flags | O_CLOEXEC, 0644);
        if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(127);
      };
      redirect(child.outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
      redirect(child.errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
      redirect("/dev/null", O_RDONLY, STDIN_FILENO);
      if (setup.fileSizeLimit) {
        ::signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
        const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
      }
      if (setup.dataLimit) {
        const rlimit limit{*setup.dataLimit, *setup.dataLimit};
        if (::setrlimit(RLIMIT_DATA, &limit) != 0) ::_exit(127);
      }
      if (setup.user) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(*setup.user) != 0 || ::setuid(*setup.user) != 0) ::_exit(127);
      }
      ::execve(program.c_str(), argp.data(), envp.data());
      ::_exit(127);
    }
    if (pid < 0)
      child.startError_ = "cannot fork";
    else
      child.pid_ = pid;
    return child;
  }

  Child(Child&& other) noexcept
      : outFile_(std::move(other.outFile_)),
        errFile_(std::move(other.errFile_)),
        startError_(std::move(other.startError_)),
        pid_(std::exchange(other.pid_, -1)) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child& operator=(Child&&) = delete;
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }

  /// Standard error so far.
  std::string Err() const { return ReadFile(errFile_); }
  /// Waits up to `timeout` until standard error holds `text`; false when it never did.
  bool WaitForErr(const std::string& text, std::chrono::milliseconds timeout) const {
    for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
      if (Err().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  /// Waits for the child's end and collects what it wrote.
  ChildResult Wait() {
    ChildResult result;
    if (pid_ <= 0) {
      result.err = startError_;
      return result;
    }
    int status = 0;
    ::waitpid(std::exchange(pid_, -1), &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outFile_);
    result.err = ReadFile(errFile_);
    std::error_code ignored;
    std::filesystem::remove(outFile_, ignored);
    std::filesystem::remove(errFile_, ignored);
    return result;
  }

 private:
  Child(std::filesystem::path out, std::filesystem::path err) : outFile_(std::move(out)), errFile_(std::move(err)) {}

  std::filesystem::path outFile_, errFile_;
  std::string startError_;
  pid_t pid_ = -1;
};

/// Runs a child (see Child::Start) to its end.
inline ChildResult RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                            const std::filesystem::path& scratch, const ChildSetup& setup = {}) {
  return Child::Start(argv, extraEnv, scratch, setup).Wait();
}

/// A fresh empty folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  explicit TempDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app_test
