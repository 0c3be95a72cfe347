// Every web view that lives, in the order they were made: the player updates them once a frame, offers them the
// device's touches before the game sees them and draws the visible ones over the frame, later ones on top. The
// screen's size is the bounds of the view that they cover. Main thread only.
#pragma once

#include "WebView/PageCanvas.h"

#include <vector>

class Material;
class WebView;
struct TouchEvent;

namespace WebViewRegistry
{
void Add(WebView& view);
void Remove(WebView& view);
const std::vector<WebView*>& GetViews();

// The rectangle every view's geometry starts from: the screen, in pixels.
PageRect GetRootBounds();

void UpdateViews(double realtime);
// True when a view took the touch, which the game then does not see.
bool OfferTouch(const TouchEvent& touch);
bool OfferWheel(float x, float y, float notches);
// Over what was drawn this frame, into the whole screen; without a material the GUI's texture material draws.
void DrawViews(Material* material = nullptr);
} // namespace WebViewRegistry
