#include "engine/sdl/BandDrawing.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>

namespace Engine::Sdl {

namespace {

// Two to four bands draw a frame's world in the time its letters are set meanwhile; more gain
// nothing, and each thread costs about a tenth of a millisecond to start and end.
constexpr int kMostBands = 3;

// Fewer shapes before the first letters than this are drawn in turn.
constexpr std::size_t kLeastShapesForBands = 32;

std::size_t FirstText(const DrawList& frame) {
    const auto found = std::find_if(
        frame.commands.begin(), frame.commands.end(),
        [](const DrawCommand& command) { return command.kind == DrawCommand::Kind::Text; });
    return static_cast<std::size_t>(found - frame.commands.begin());
}

}  // namespace

SDL_Rect BandDrawing::Rows(const SDL_Surface& surface, int index, int count) {
    const int top = surface.h * index / count;
    const int bottom = surface.h * (index + 1) / count;
    return {0, top, surface.w, bottom - top};
}

BandDrawing::BandDrawing(SDL_Surface& surface) {
    const unsigned cores = std::thread::hardware_concurrency();
    const int count = std::min(static_cast<int>(cores) - 1, kMostBands);
    if (count < 2)
        return;
    for (int index = 0; index < count; ++index) {
        Band band;
        band.view.reset(SDL_CreateRGBSurfaceWithFormatFrom(surface.pixels, surface.w, surface.h, 32,
                                                           surface.pitch, surface.format->format));
        if (band.view != nullptr)
            band.renderer.reset(SDL_CreateSoftwareRenderer(band.view.get()));
        if (band.renderer == nullptr) {
            // Without every band's renderer the frame is drawn whole.
            _bands.clear();
            return;
        }
        band.painter = std::make_unique<Painter>(*band.renderer);
        band.rows = Rows(surface, index, count);
        SDL_RenderSetClipRect(band.renderer.get(), &band.rows);
        band.painter->SetRows(band.rows.y, band.rows.y + band.rows.h);
        _bands.push_back(std::move(band));
    }
}

BandDrawing::~BandDrawing() = default;

void BandDrawing::Draw(const DrawList& frame, SDL_Renderer& renderer, Painter& painter) {
    const std::size_t shapes = FirstText(frame);
    if (_bands.empty() || shapes < kLeastShapesForBands) {
        painter.Draw(frame);
        return;
    }
    // Whatever the frame's own renderer still holds lands before the bands draw over it.
    SDL_RenderFlush(&renderer);
    // Each band clears its own rows (a clear would fill the whole surface whatever the clip,
    // so it fills the screen, clipped to the rows), leaving the main thread free to start on
    // the letters at once.
    const auto drawBand = [&frame, shapes](Band& band) {
        band.painter->Clear(frame, Painter::Clearing::LogicalScreen);
        band.painter->DrawCommands(frame.commands, 0, shapes);
        SDL_RenderFlush(band.renderer.get());
    };
    const auto drawBandOnItsThread = [&drawBand](Band& band) {
        drawBand(band);
        // SDL keeps its error text per thread, and frees it only for threads it started.
        SDL_TLSCleanup();
    };
    {
        // Joined however this ends: a band's thread draws this frame.
        std::vector<std::jthread> threads;
        std::vector<Band*> unstarted;
        for (Band& band : _bands) {
            try {
                threads.emplace_back(drawBandOnItsThread, std::ref(band));
            } catch (const std::system_error&) {
                unstarted.push_back(&band);
            }
        }
        painter.PrepareText(frame.commands, shapes, frame.commands.size());
        // A band no thread could take is drawn here, on its own renderer, in its own rows.
        for (Band* band : unstarted)
            drawBand(*band);
    }
    painter.DrawCommands(frame.commands, shapes, frame.commands.size());
    painter.EndFrame();
}

}  // namespace Engine::Sdl
