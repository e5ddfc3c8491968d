#pragma once
// Registers the production component types — ProductZone, CollectZone, ProductMachine,
// BlankBookMachine, BookPrinter — with engine::ComponentRegistry under their class names.
// Call once at start-up, before any scene is loaded; calling again is harmless.

/// Registers the production zones, the production machine and the two level hooks.
void RegisterProductionComponents();
