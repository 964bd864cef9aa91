// Watches an X server for the first frame of a new top-level window: when it
// is mapped, and when something is first drawn inside it. The drawing is
// seen as the server sees it, through damage on the root window, so the
// time is that of the frame on screen, not of the program's own paint.
#pragma once

#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace startup {

struct FrameTimes {
  int64_t mappedNs = -1;  // the window's MapNotify, from the start
  int64_t drawnNs = -1;   // the first damage inside it after the map
};

class FrameWatch {
 public:
  FrameWatch() = default;
  ~FrameWatch();
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  // Connects to $DISPLAY; false (and why, in error) when there is no server
  // or it has no damage extension.
  bool Connect(const char** error);
  // Forgets every event so far: call before starting the next program.
  void Drain();
  // Waits for the first top-level window mapped since Drain and for the
  // first drawing inside it; times from startNs (CLOCK_MONOTONIC). Gives up
  // when alive() turns false or at the deadline.
  bool Wait(int64_t startNs, int64_t deadlineNs, const std::function<bool()>& alive,
            FrameTimes* times);

 private:
  xcb_connection_t* c_ = nullptr;
  uint32_t root_ = 0;
  uint8_t damageEvent_ = 0;
};

int64_t NowNs();

}  // namespace startup
