// The page's calls (library.js), for the backend's sources only.
#pragma once

extern "C" {
// Shows the page's box and sleeps until it is answered; the answer (message_box.h).
int zentrivo_page_ask(const char* text, const char* title, unsigned flags);
// Sleeps until the viewer has given the page a gesture (at once when one was given).
void zentrivo_page_gesture();
// Sleeps until the browser draws the next frame (the frame drawn is shown then).
void zentrivo_page_next_frame();
// Sleeps until zentrivo_page_wake is called.
void zentrivo_page_wait();
void zentrivo_page_wake();
// Asks the browser for fullscreen (1) or the page (0); a refusal comes back through
// zentrivo_web_fullscreen_refused.
void zentrivo_page_fullscreen(int on);
void zentrivo_page_cursor(int shown);
void zentrivo_page_keep_awake(int on);
void zentrivo_page_hold_still();
void zentrivo_page_ending(const char* text);
void zentrivo_page_run_ended(int status);
// The link's fragment, malloc'ed (the caller frees it).
char* zentrivo_page_link();
}
