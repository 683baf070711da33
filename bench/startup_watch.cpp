// startup_watch [--timeout SECONDS] [--log FILE] [--title TEXT] PROGRAM [ARGS...]
//
// Starts PROGRAM and waits, without polling, for its first window to become
// viewable on the X display of $DISPLAY: it listens to the root window for
// windows being mapped (a window manager maps the frame it put the program's
// window in; without one the program's own window is mapped there) and takes
// the first whose tree holds a window of the program's process (_NET_WM_PID),
// with --title the first such window whose title (_NET_WM_NAME) holds TEXT:
// the program's main window, not a message or a splash before it (each
// window of the program passed over is named on the standard error).
// Prints "PID MILLISECONDS" (the time from just before the start to the map
// event) and leaves the program running; the caller ends it. The program's
// output goes to FILE (default /dev/null). Exit status 1 when the program ends
// or the time runs out (default 60 s) before the window shows; the program is
// then ended.
#include "args.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The window of the process `pid` in the tree of `w` (w itself or a child
// `depth` levels down at most), 0 when there is none.
xcb_window_t windowOfPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom, pid_t pid, int depth) {
  auto prop = xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> pr(
      xcb_get_property_reply(c, prop, nullptr), &std::free);
  if (pr && xcb_get_property_value_length(pr.get()) == 4 &&
      *static_cast<uint32_t*>(xcb_get_property_value(pr.get())) == static_cast<uint32_t>(pid))
    return w;
  if (depth == 0) return 0;
  auto tree = xcb_query_tree(c, w);
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tr(
      xcb_query_tree_reply(c, tree, nullptr), &std::free);
  if (!tr) return 0;
  const xcb_window_t* kids = xcb_query_tree_children(tr.get());
  for (int i = 0; i < xcb_query_tree_children_length(tr.get()); ++i)
    if (const xcb_window_t found = windowOfPid(c, kids[i], pidAtom, pid, depth - 1)) return found;
  return 0;
}

// The window's title (_NET_WM_NAME, UTF-8).
std::string titleOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t nameAtom, xcb_atom_t utf8Atom) {
  auto prop = xcb_get_property(c, 0, w, nameAtom, utf8Atom, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> pr(
      xcb_get_property_reply(c, prop, nullptr), &std::free);
  if (!pr) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(pr.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(pr.get())));
}

constexpr const char* kUsage = "usage: startup_watch [--timeout SECONDS] [--log FILE] [--title TEXT] PROGRAM [ARGS...]";

int usage() {
  std::fprintf(stderr, "%s\n", kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // PROGRAM's own arguments are not looked at.
  bench_args::check(argc, argv,
                    {kUsage,
                     {{"--timeout", bench_args::Value::Separate},
                      {"--log", bench_args::Value::Separate},
                      {"--title", bench_args::Value::Separate}},
                     "t",
                     1,
                     true});
  double timeoutMs = 60000;
  std::string log = "/dev/null";
  std::string title;
  int arg = 1;
  while (arg + 1 < argc && argv[arg][0] == '-') {
    if (std::strcmp(argv[arg], "--timeout") == 0)
      timeoutMs = std::atof(argv[arg + 1]) * 1000;
    else if (std::strcmp(argv[arg], "--log") == 0)
      log = argv[arg + 1];
    else if (std::strcmp(argv[arg], "--title") == 0)
      title = argv[arg + 1];
    else
      return usage();
    arg += 2;
  }
  if (arg >= argc || timeoutMs <= 0) return usage();

  int screenNo = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNo);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "startup_watch: cannot open the display\n");
    return 2;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNo; ++i) xcb_screen_next(&it);
  const xcb_window_t root = it.data->root;
  const xcb_atom_t pidAtom = internAtom(c, "_NET_WM_PID");
  const xcb_atom_t nameAtom = internAtom(c, "_NET_WM_NAME"), utf8Atom = internAtom(c, "UTF8_STRING");
  // Listen before the start, so no map can slip past.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (auto* err = xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
    std::free(err);
    std::fprintf(stderr, "startup_watch: cannot listen to the root window\n");
    return 2;
  }

  const double start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("startup_watch: fork");
    return 2;
  }
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    close(xcb_get_file_descriptor(c));
    execvp(argv[arg], argv + arg);
    std::perror("startup_watch: exec");
    _exit(127);
  }

  const int fd = xcb_get_file_descriptor(c);
  for (;;) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
      const double at = nowMs();
      const bool mapped = (ev->response_type & 0x7f) == XCB_MAP_NOTIFY;
      const xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(ev)->window : 0;
      std::free(ev);
      const xcb_window_t own = mapped ? windowOfPid(c, w, pidAtom, pid, 2) : 0;
      if (!own) continue;
      if (!title.empty()) {
        const std::string shown = titleOf(c, own, nameAtom, utf8Atom);
        if (shown.find(title) == std::string::npos) {
          std::fprintf(stderr, "startup_watch: passed over a window \"%s\" (%.1f ms): not the main window\n",
                       shown.c_str(), at - start);
          continue;
        }
      }
      std::printf("%d %.1f\n", static_cast<int>(pid), at - start);
      return 0;
    }
    if (xcb_connection_has_error(c)) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "startup_watch: the program ended before it showed a window\n");
      return 1;
    }
    const double left = timeoutMs - (nowMs() - start);
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    // Wake now and then to notice a program that ended.
    poll(&p, 1, left < 50 ? static_cast<int>(left) + 1 : 50);
  }
  std::fprintf(stderr, "startup_watch: no window of the program showed\n");
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return 1;
}
