#pragma once
// Runs layout passes lazily: a change marks the layout root above it (the topmost of a chain
// of layout groups, or the rectangle itself when it has a layout controller), and the marked
// roots are rebuilt once in the frame's late phase, before drawing, in the order they were
// marked. An unchanged tree costs nothing. A rebuild computes sizes bottom-up and sets
// rectangles top-down, widths first, then heights.
namespace Engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds the layout of `rect` and everything below it at once.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Rebuilds every marked root now (the late-phase pass; a renderer calls it before drawing).
    static void RebuildPending();
    static bool HasPending();
    // Whether a pass is laying out `rect` right now (its changes need no new mark).
    static bool IsInsideRebuild(const RectTransform* rect);
    // How many root rebuilds have run (tests check that unchanged trees are left alone).
    static long long RebuildCount();
};

}  // namespace Engine
