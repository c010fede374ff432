// SPDX-License-Identifier: GPL-3.0-or-later
// first_window PROGRAM [SETTLE_MS]: starts PROGRAM on the X display of $DISPLAY and prints
// "MICROSECONDS RSS_KB SETTLED_RSS_KB": the time from its start until one of its windows
// (by _NET_WM_PID) is viewable, its resident memory at that moment, and the same memory
// SETTLE_MS (500 unless told) later, once the program has done what it does after its first
// window; then ends it. The display is asked in a tight loop over one open connection, so
// that the moment is caught within a fraction of a millisecond, where a poller that starts a
// process a try would be milliseconds late. bench/startup.sh runs it; figures, not a test.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Every window below `parent` whose _NET_WM_PID is `pid`.
void WindowsOf(xcb_connection_t* connection, xcb_window_t parent, xcb_atom_t pidAtom, pid_t pid,
               std::vector<xcb_window_t>& found) {
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr), &std::free);
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  // All the children's properties asked at once, then read: one round trip a level.
  std::vector<xcb_get_property_cookie_t> cookies;
  for (int i = 0; i < count; ++i) {
    cookies.push_back(xcb_get_property(connection, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1));
  }
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(connection, cookies[i], nullptr), &std::free);
    if (property && xcb_get_property_value_length(property.get()) == 4 &&
        *static_cast<const uint32_t*>(xcb_get_property_value(property.get())) == static_cast<uint32_t>(pid)) {
      found.push_back(children[i]);
    }
  }
  for (int i = 0; i < count; ++i) WindowsOf(connection, children[i], pidAtom, pid, found);
}

bool AnyViewable(xcb_connection_t* connection, const std::vector<xcb_window_t>& windows) {
  std::vector<xcb_get_window_attributes_cookie_t> cookies;
  for (const xcb_window_t window : windows) cookies.push_back(xcb_get_window_attributes(connection, window));
  bool viewable = false;
  for (const xcb_get_window_attributes_cookie_t cookie : cookies) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, cookie, nullptr), &std::free);
    viewable = viewable || (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE);
  }
  return viewable;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_window PROGRAM [SETTLE_MS]\n");
    return 2;
  }
  const int settle = argc > 2 ? std::atoi(argv[2]) : 500;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "first_window: cannot open the display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* arguments[] = {argv[1], nullptr};
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  if (posix_spawn(&pid, argv[1], &files, nullptr, arguments, environ) != 0) {
    std::fprintf(stderr, "first_window: cannot start %s\n", argv[1]);
    return 2;
  }
  long resident = -1;
  Clock::time_point shown;
  for (;;) {
    std::vector<xcb_window_t> windows;
    WindowsOf(connection, root, pidAtom, pid, windows);
    if (!windows.empty() && AnyViewable(connection, windows)) {
      shown = Clock::now();
      resident = ResidentKilobytes(pid);
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "first_window: %s ended without a window\n", argv[1]);
      return 1;
    }
    if (Clock::now() - start > std::chrono::seconds(30)) {
      std::fprintf(stderr, "first_window: no window of %s within 30 s\n", argv[1]);
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      return 1;
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settle));
  const long settled = ResidentKilobytes(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  xcb_disconnect(connection);
  std::printf("%lld %ld %ld\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(shown - start).count()),
              resident, settled);
  return 0;
}
