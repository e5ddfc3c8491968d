#pragma once
// Registers every component type of the shop game with engine::ComponentRegistry under its class
// name, so scene files can name them and templates can be cloned. Call once at start-up, before
// any scene is loaded; calling again is harmless.

/// Registers the game's component types.
void RegisterGameComponents();
