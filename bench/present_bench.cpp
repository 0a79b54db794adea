// Presenting the viewer's 656 x 410 canvas enlarged: straight into window pixels stored as
// the canvas's, and through an enlarged copy converted into them (the way taken for other
// pixel formats). One iteration is one presented picture.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/canvas.h"

namespace {

constexpr int32_t CanvasWidth = 656;
constexpr int32_t CanvasHeight = 410;

qor::Canvas ViewerSizedCanvas() {
    qor::Canvas canvas;
    qor::CreateCanvas(canvas, CanvasWidth, CanvasHeight);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        // 656 is not a multiple of 7, so the blue pixels shift from row to row and neighbouring
        // rows differ.
        canvas.pixels[i] = i % 7 == 0 ? 0x0000FF : 0xD1D1D1;
    }
    return canvas;
}

void Straight(benchmark::State& state) {
    const auto scale = static_cast<int32_t>(state.range(0));
    const qor::Canvas canvas = ViewerSizedCanvas();
    // The product of the canvas sides, 268,960, fits in 32 bits. The scale is then multiplied in
    // as size_t, giving 4,303,360 pixels at scale 4.
    std::vector<qor::Pixel> window(static_cast<size_t>(CanvasWidth * CanvasHeight) * scale * scale);
    // The row stride is counted in pixels here and equals the width, so the rows lie without gaps.
    const qor::PixelRows rows{window.data(), static_cast<size_t>(CanvasWidth * scale),
                              CanvasWidth * scale, CanvasHeight * scale};
    for (auto _ : state) {
        qor::ScaleCanvas(canvas, scale, rows);
        benchmark::DoNotOptimize(window.data());
    }
}

void ThroughACopy(benchmark::State& state) {
    const auto scale = static_cast<int32_t>(state.range(0));
    const qor::Canvas canvas = ViewerSizedCanvas();
    qor::Canvas enlarged;
    qor::CreateCanvas(enlarged, CanvasWidth * scale, CanvasHeight * scale);
    std::vector<qor::Pixel> window(enlarged.pixels.size());
    // SDL takes the pitch in bytes, unlike the stride in pixels that PixelRows holds.
    const int pitch = enlarged.width * static_cast<int>(sizeof(qor::Pixel));
    for (auto _ : state) {
        qor::ScaleCanvas(canvas, scale, qor::RowsOf(enlarged));
        // Source and target formats are the same, so this step costs about a plain copy; a real
        // change of format can cost more.
        SDL_ConvertPixels(enlarged.width, enlarged.height, SDL_PIXELFORMAT_RGB888,
                          enlarged.pixels.data(), pitch, SDL_PIXELFORMAT_RGB888, window.data(),
                          pitch);
        benchmark::DoNotOptimize(window.data());
    }
}

BENCHMARK(Straight)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThroughACopy)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
