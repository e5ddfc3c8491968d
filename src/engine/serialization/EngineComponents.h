#pragma once
namespace engine {
/// Registers every built-in engine component with the ComponentRegistry, so scene files can use
/// them. Safe to call more than once.
void RegisterEngineComponents();
}  // namespace engine
