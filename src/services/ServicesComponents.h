#pragma once
/// Registers the SDK start-up behaviours with the ComponentRegistry. Safe to call more than once.
void RegisterServicesComponents();
