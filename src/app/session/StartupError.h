#pragma once
// The player's setup stops the game before it starts: the scene file is missing or refused, or the
// data folder cannot be used. The message is the one line the player reads; the process exits 2.
#include <stdexcept>

namespace app {

struct StartupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace app
