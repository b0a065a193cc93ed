// The floor for the game's start-up figure: a program that does only what any SDL2 game must
// to show a first frame headless. It opens the same offscreen renderer as the game's headless
// mode (software drawing into a 540x960 surface), draws one rectangle and saves the frame as a
// PNG, the same way the game saves a screenshot.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "cannot draw offscreen: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 135, 196, 235, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect rect{170, 380, 200, 200};
    SDL_SetRenderDrawColor(renderer, 90, 90, 100, 255);
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderPresent(renderer);
    const int saved = IMG_SavePNG(surface, argv[1]);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return saved == 0 ? 0 : 1;
}
