#pragma once

#include "engine/core/Math.h"

namespace Engine {

// Where the 540x960 logical screen sits inside a window of any size: scaled to fit, centred,
// with bars on the two sides that are left over. Coordinates are window coordinates.
struct Letterbox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The largest centred rectangle of the logical aspect that fits the window.
[[nodiscard]] Letterbox FitLetterbox(float windowWidth, float windowHeight);

// The window's edges a device keeps for itself (a notch, rounded corners, a home bar), in
// window coordinates.
struct SafeInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// The largest rectangle of the logical aspect centred in what the insets leave of the window.
[[nodiscard]] Letterbox FitLetterbox(float windowWidth, float windowHeight, const SafeInsets& safe);

// The logical screen drawn one to one, at the origin (offscreen frames and screenshots).
[[nodiscard]] Letterbox WholeLogicalScreen();

// Window pixels per logical pixel.
[[nodiscard]] float LetterboxScale(const Letterbox& letterbox);

// Maps a logical point into the window (the inverse of WindowToLogical).
[[nodiscard]] Vector2 LogicalToWindow(const Letterbox& letterbox, Vector2 logicalPoint);

// Maps a window point to logical pixels; points in the bars land outside 0..540 x 0..960.
[[nodiscard]] Vector2 WindowToLogical(const Letterbox& letterbox, Vector2 windowPoint);

// True when a logical point lies on the logical screen (not in a bar).
[[nodiscard]] bool IsOnLogicalScreen(Vector2 logicalPoint);

// The nearest point of the logical screen.
[[nodiscard]] Vector2 ClampToLogicalScreen(Vector2 logicalPoint);

}  // namespace Engine
