// One full game-over frame on the real surface against a plain copy of a
// frame's bytes, measured in the same run. The ratio counter is the figure
// to watch: frame time over memcpy time.
#include <QApplication>
#include <QPaintEvent>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "desktop/devices/GameSurface.h"

namespace {

constexpr std::size_t FrameBytes = std::size_t{GameSurface::SurfaceWidth} * GameSurface::SurfaceHeight * 4;

void ComposeFrame(GameSurface& surface, const veltrix::TextStyle& style) {
    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 0, 0);
    for (int i = 0; i < 200; ++i)
        surface.Draw(veltrix::PictureBody, 25 * (i % 20), 25 * (i / 20));
    surface.Draw(veltrix::PictureFood, 250, 400);
    surface.DrawText(style, 100, 300, "GAME OVER!");
}

veltrix::TextStyle GameOverStyle() {
    veltrix::TextStyle style;
    style.FontName = "Arial";
    style.Colour = {255, 0, 0};
    style.PointSize = 35;
    return style;
}

// CPU time of this thread: other busy processes on the machine do not count.
double ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<unsigned char> source(FrameBytes, 1), target(FrameBytes, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), FrameBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}

// The frame and the memcpy take turns within each iteration, so both meet
// the same machine load and caches; the counters hold their mean times and
// the ratio of frame to memcpy.
template <bool WithFlip>
void BM_Frame(benchmark::State& state) {
    GameSurface surface;
    if (!surface.Initialize()) {
        state.SkipWithError("surface could not be set up");
        return;
    }
    const veltrix::TextStyle style = GameOverStyle();
    std::vector<unsigned char> source(FrameBytes, 1), target(FrameBytes, 0);
    ComposeFrame(surface, style);  // warms the glyph cache like a running game
    double frameTime = 0, copyTime = 0;
    for (auto _ : state) {
        const double start = ThreadNanoseconds();
        std::memcpy(target.data(), source.data(), FrameBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        const double copied = ThreadNanoseconds();
        ComposeFrame(surface, style);
        if constexpr (WithFlip)
            surface.Flip();
        benchmark::DoNotOptimize(surface.BackBuffer().constBits());
        benchmark::ClobberMemory();
        const double composed = ThreadNanoseconds();
        copyTime += copied - start;
        frameTime += composed - copied;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_ns"] = frameTime / n;
    state.counters["memcpy_ns"] = copyTime / n;
    state.counters["ratio_to_memcpy"] = copyTime > 0 ? frameTime / copyTime : 0;
}

// One tick of a moving serpent as the window sees it: compose, flip, and
// the repaint that the flip asks for (on Qt's offscreen platform, so the
// window's own painting is measured but no X server). The counter says how
// much of the frame was handed to the window on average.
void ComposeMovingFrame(GameSurface& surface, int step) {
    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 0, 0);
    for (int i = 1; i <= 5; ++i)
        surface.Draw(veltrix::PictureBody, 100, 375 + 25 * i - 25 * (step % 14));
    surface.Draw(veltrix::PictureFood, 250, 350);
}

class PaintArea : public QObject {
public:
    double pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<double>(r.width()) * r.height();
        return false;
    }
};

template <bool WholeFrame>
void BM_Present(benchmark::State& state) {
    GameSurface surface;
    surface.resize(GameSurface::SurfaceWidth, GameSurface::SurfaceHeight);
    surface.show();
    if (!surface.Initialize()) {
        state.SkipWithError("surface could not be set up");
        return;
    }
    QCoreApplication::processEvents();
    PaintArea area;
    surface.installEventFilter(&area);
    int step = 0;
    for (auto _ : state) {
        ComposeMovingFrame(surface, ++step);
        surface.Flip();
        if constexpr (WholeFrame)
            surface.update();  // what presenting every frame in full costs
        QCoreApplication::processEvents();
    }
    state.counters["presented_share"] =
        area.pixels / (static_cast<double>(state.iterations()) * GameSurface::SurfaceWidth * GameSurface::SurfaceHeight);
}

BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_Present<false>)->Name("BM_TickPresentChangedCells");
BENCHMARK(BM_Present<true>)->Name("BM_TickPresentWholeFrame");
BENCHMARK(BM_Frame<false>)->Name("BM_ComposeFrame");
BENCHMARK(BM_Frame<true>)->Name("BM_ComposeAndFlipFrame");

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
