#pragma once
// Registration of the utility library's scene behaviours with engine::ComponentRegistry, each under
// its class name, so scene files and clones know them.

/// Registers TouchHandler, UiTextView, WorldTextView, InputFieldView, InputFieldPresentation,
/// SimpleAnimator, FadeInImageColor and LockPosition. Calling it again is harmless.
void RegisterUtilityComponents();
