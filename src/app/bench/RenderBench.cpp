// app_bench: the cost of drawing one frame of the demo shop at 1280 × 720, 3D view and overlay,
// finished on the GPU (or on Mesa's software rasterizer). Needs a display (X11, xvfb-run, or
// SDL_VIDEODRIVER=offscreen); the window stays hidden and frames are not presented.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/demo/DemoScene.h"
#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "app/render/OverlayRenderer.h"

namespace {

void BM_DemoFrame(benchmark::State& state) {
  app::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.msaaSamples = static_cast<int>(state.range(0));
  std::optional<app::Window> window;
  try {
    window.emplace(options);
  } catch (const app::WindowError& e) {
    state.SkipWithError(e.what());
    return;
  }
  app::GlRenderer renderer(&app::Window::GetProcAddress);
  app::OverlayRenderer overlay;
  const app::InputFrame input = window->PollEvents();
  app::demo::DemoState demo;
  for (auto _ : state) {
    demo.timeSeconds += 1.0f / 60.0f;
    const app::DrawList frame = app::demo::BuildDemoFrame(demo, input.width, input.height);
    renderer.Render(frame, input.width, input.height);
    overlay.Render(frame.overlay, input, input.width, input.height, 1.0f / 60.0f);
    app::gl::Finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(window->MsaaSamples()) + "x MSAA, " + window->VideoDriver());
}
BENCHMARK(BM_DemoFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
