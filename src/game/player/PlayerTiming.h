#pragma once
// The character's class-wide timings. They are declared here, apart from the character, because
// the item stack reads TimeToCarry and is built before the character is. The character class
// inherits them:
//
//   class Player : public engine::Component, public PlayerTiming { ... };
//
// so `Player::TimeToCarry` and `Player::PickTimeSec` name these same two variables; code below the
// character (the stack) spells them `PlayerTiming::...`. Plain values on the main thread: the
// advert preset may overwrite both at its creation, before any zone starts; nothing else writes.
struct PlayerTiming {
  /// Seconds that every stack re-layout animates over; read at each re-layout.
  static inline float TimeToCarry = 0.1f;
  /// Seconds between two ticks of the pick and collect timers; read once when each zone starts.
  static inline float PickTimeSec = 0.05f;
};
