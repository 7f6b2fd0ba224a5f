// The benchmarks share one headless Allegro for the whole program.
#pragma once

// Starts Allegro with the null system driver, 8-bit colour and PNG images,
// the first time only: install_allegro over a system that another benchmark
// already started tears it down under everything that uses it. False when
// Allegro cannot be started.
bool StartAllegroOnce();
