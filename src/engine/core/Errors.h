#pragma once
// The engine's typed errors. Every one names what was wrong in its message, so a log line or a
// test failure tells the reader the fix without a debugger.
#include <stdexcept>
#include <string>

namespace engine {

/// Reading through a reference to an object that was destroyed or never set.
struct MissingReferenceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
/// A lookup by key found nothing (a template kind, a registry entry, a persistent key).
struct KeyNotFoundError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
/// A code path that is deliberately not provided (for example an unknown upgrade key).
struct NotImplementedError : std::runtime_error {
  NotImplementedError() : std::runtime_error("The method or operation is not implemented.") {}
  using std::runtime_error::runtime_error;
};
/// A caller passed a value the operation cannot accept (negative delay, duplicate key, ...).
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
/// An awaited operation was cancelled, usually because the object it was bound to was destroyed.
struct OperationCancelled : std::runtime_error {
  OperationCancelled() : std::runtime_error("The operation was cancelled.") {}
  using std::runtime_error::runtime_error;
};
/// The persistent store could not do what was asked (folder, lock, unreadable database).
struct StorageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace engine
