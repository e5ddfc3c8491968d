#pragma once
// The busy shop, for benchmarks: the shipped shop played well into a game, with customers up to the
// spawner's limit of 20 walking, taking books and queueing.
//
// What differs from a fresh start, and why:
//   - the progress is pre-set: tutorial finished, second shelves bought and, in the flowing case,
//     the cashier clerk bought (so the till serves without the shopkeeper);
//   - a copy of the shop scene, written to the bench's own folder, lets every printed-book shelf
//     hold 40 books (the shipped 15 give at most 75 books, a limit of 9 customers; 160 give 20);
//   - every 500 ms of game time each printed-book shelf is topped up to full, as a player keeping
//     the shelves stocked would (the books are made from the shop's printed-book template and
//     offered to the shelf's stack, so they fly in as a player's would).
// Without a clerk (the crowding case) nobody is served: the customers gather at the single cash
// point and stay there.
#include <filesystem>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/session/GameSession.h"

namespace bench {

enum class ShopCase {
  Idle,      ///< the shipped shop, a fresh game, no input: nothing is restocked, no customer comes
  Flowing,   ///< clerk bought: customers come, buy, pay and leave
  Crowding,  ///< no clerk: customers come, buy and gather at the cash point
};

const char* ShopCaseName(ShopCase shopCase);

class BusyShop {
 public:
  /// The spawner's most customers at once.
  static constexpr int kCustomerLimit = 20;

  /// Writes the bench scene and the pre-set progress into a fresh temporary folder and starts
  /// the game there (no frame run yet).
  explicit BusyShop(ShopCase shopCase);
  /// Stops the game and removes the folder.
  ~BusyShop();
  BusyShop(const BusyShop&) = delete;
  BusyShop& operator=(const BusyShop&) = delete;

  app::GameSession& Session() { return *session_; }
  /// One headless frame (1/60 s).
  void Frame();
  /// Frames until the shop is busy. Crowding: until kCustomerLimit customers exist (at most
  /// `maxSeconds` of game time; false when they never all came). Flowing: 90 s, after which the
  /// flow is steady at 8 to 14 customers (the clerk serves faster than the spawner sends, so the
  /// limit is never reached). Idle: 10 s.
  bool WarmUp(double maxSeconds = 180);
  /// Customers in the scene now.
  int CustomerCount() const;
  /// Customers waiting in the cashier's queue now (the one being served included).
  int QueuedCount() const;

  /// How the customers move through the shop, from the frames Observe() saw: how long those that
  /// left had been in the shop (seconds, from the frame they were first seen), and how many left.
  /// A change to the crowd that shows in these changes what the player sees.
  struct Flow {
    double meanStaySeconds = 0;
    int left = 0;
  };
  /// Notes which customers are in the shop after a frame (a walk over the scene: keep it untimed).
  void Observe();
  Flow CustomerFlow() const;

 private:
  std::filesystem::path folder_;
  ShopCase case_;
  std::unique_ptr<app::GameSession> session_;
  std::vector<std::pair<std::uint64_t, int>> seen_;  // customer's object id, frame first seen (-1: before the first)
  int observed_ = 0;
  double staySum_ = 0;
  int left_ = 0;
};

}  // namespace bench
