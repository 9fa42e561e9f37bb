// The page's side of the browser backend (JavaScript, in browser_host.cpp):
// what the page object handed to the module as Module.qp6host does.
#pragma once

#include <cstdint>

namespace pc::browser {

// Shows a frame of w x h RGBA pixels; pointer_shown hides the page's own
// cursor over the canvas.
void host_present(const std::uint32_t* rgba, int w, int h, bool pointer_shown);
// Sleeps (yielding to the browser) until max_ms pass or an input event
// arrives (host_wake).
void host_idle(double max_ms);
void host_wake();
// The speaker's square wave: hz from now, less late_ms the change came late.
void host_frequency(double hz, double late_ms);
// The player's directory: true when a file was written, renamed or removed
// since the last sync; host_sync awaits the copy into the browser's storage.
bool host_storage_dirty();
void host_sync();
// Runs another program of the page (SHELL); 1 when it ran, 0 when unknown.
int host_shell(const char* command);
// The canvas's place in the window (CSS pixels): left, top, width, height.
void host_canvas_rect(double out[4]);
// A message for the player, shown on the page.
void host_message(const char* title, const char* text);
// The program's title for the page.
void host_title(const char* title);

}  // namespace pc::browser
