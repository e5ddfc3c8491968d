#pragma once
// Registration of the UI module's component types with the ComponentRegistry.

namespace engine {

/// Registers Canvas, Text, WorldText, Image, Button, InputField and Joystick under those names;
/// harmless to call again.
void RegisterUiComponents();

}  // namespace engine
