#pragma once
// Counts the heap allocations made on this process between Start and Stop, so a test can pin down
// a path that must allocate nothing (one that also runs when memory has run out).
namespace allocation_count {

void Start();
/// The allocations since Start.
long Stop();

}  // namespace allocation_count
