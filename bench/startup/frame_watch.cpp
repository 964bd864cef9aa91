/*
 * Times a new window's first frame from the X server's event stream. Connect picks the screen's
 * root window and subscribes to its child-window events and its damage. Drain then empties the
 * queue before a program is started, and Wait follows that program's windows from creation through
 * map to the first damage that overlaps the mapped one. Connect must have succeeded before either
 * is called, since both use its connection.
 */
#include "bench/startup/frame_watch.h"

#include <poll.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace startup {

int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FrameWatch::~FrameWatch() {
  if (c_ != nullptr) xcb_disconnect(c_);
}

bool FrameWatch::Connect(const char** error) {
  int screenNumber = 0;
  c_ = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns a connection object even on failure, so the error is asked for here and
  // the destructor still releases it.
  if (xcb_connection_has_error(c_)) {
    *error = "no X server ($DISPLAY)";
    return false;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) {
    *error = "no such screen";
    return false;
  }
  root_ = it.data->root;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_damage_id);
  if (ext == nullptr || !ext->present) {
    *error = "the X server has no damage extension";
    return false;
  }
  // The server assigns event numbers to extensions at run time; Wait adds this base to
  // XCB_DAMAGE_NOTIFY to recognise damage.
  damageEvent_ = ext->first_event;
  xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
      c_, xcb_damage_query_version(c_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
      nullptr);
  if (version == nullptr) {
    *error = "the damage extension does not answer";
    return false;
  }
  free(version);
  // Every window's drawing lands in the root's damage; the root's children
  // are the top-level windows (no window manager reparents them here).
  uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
  // Raw rectangles report each drawing with its own area, so Wait need not subtract damage to keep
  // events coming.
  xcb_damage_create(c_, xcb_generate_id(c_), root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  xcb_flush(c_);
  return true;
}

void FrameWatch::Drain() {
  // A round trip: everything the server did before now has been reported.
  free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) free(e);
}

namespace {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  // Edges that merely touch do not count: a box at x 0 of width 300 misses an area starting at x
  // 300.
  bool Meets(int ax, int ay, int aw, int ah) const {
    return ax < x + width && x < ax + aw && ay < y + height && y < ay + ah;
  }
};

}  // namespace

bool FrameWatch::Wait(int64_t startNs, int64_t deadlineNs, const std::function<bool()>& alive,
                      FrameTimes* times) {
  *times = FrameTimes{};
  std::map<uint32_t, Box> windows;
  uint32_t mapped = 0;
  pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
  for (;;) {
    // Empty xcb's own queue before polling: events already read from the socket would not wake
    // poll.
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      const int64_t now = NowNs();
      // The top bit marks events sent by another client, so it is masked off.
      const uint8_t type = e->response_type & 0x7F;
      if (type == XCB_CREATE_NOTIFY) {
        auto* n = reinterpret_cast<xcb_create_notify_event_t*>(e);
        if (n->parent == root_) windows[n->window] = {n->x, n->y, n->width, n->height};
      } else if (type == XCB_CONFIGURE_NOTIFY) {
        auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        auto w = windows.find(n->window);
        if (w != windows.end()) w->second = {n->x, n->y, n->width, n->height};
      } else if (type == XCB_MAP_NOTIFY) {
        auto* n = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (mapped == 0 && !n->override_redirect && n->event == root_ &&
            windows.count(n->window)) {
          mapped = n->window;
          times->mappedNs = now - startNs;
        }
      } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY && mapped != 0) {
        auto* n = reinterpret_cast<xcb_damage_notify_event_t*>(e);
        const Box& w = windows[mapped];
        // Both rectangles are in root coordinates.
        if (w.Meets(n->area.x, n->area.y, n->area.width, n->area.height)) {
          times->drawnNs = now - startNs;
          free(e);
          return true;
        }
      }
      free(e);
    }
    if (xcb_connection_has_error(c_) || !alive()) return false;
    const int64_t left = deadlineNs - NowNs();
    if (left <= 0) return false;
    // Short waits, so that a program that died is noticed.
    poll(&fd, 1, static_cast<int>(std::min<int64_t>(left / 1000000 + 1, 50)));
  }
}

}  // namespace startup
