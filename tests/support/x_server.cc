/*
 * Runs child processes in their own process groups, and builds on that a private Xvfb server whose
 * screen can be read pixel by pixel. XServer learns its display number from the server through a
 * pipe, then passes it to each shell command it runs. XServerEnvironment puts one such server
 * under the whole test program and shuts the application down before the server goes.
 */
#include "support/x_server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/application.h"

extern char** environ;

namespace x11_test {

Child::Child(const std::vector<std::string>& arguments, const std::string& display) {
  std::vector<std::string> variables = {"DISPLAY=" + display};
  for (char** variable = environ; *variable; ++variable) {
    // The inherited DISPLAY is dropped, otherwise the child would get two entries for it.
    if (std::string(*variable).rfind("DISPLAY=", 0) != 0)
      variables.push_back(*variable);
  }
  std::vector<char*> envp;
  // Pointers are taken only once the vector is complete, since growing it could move the strings.
  for (std::string& variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The group id attribute stays 0, which makes the child leader of a new group numbered as its
  // pid; the destructor's kill(-pid_) relies on that.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnp(&pid_, argv[0], nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
}

Child::~Child() {
  // With -1 the kill below would go to process 1, and with 0 to the caller's own group.
  if (pid_ <= 0)
    return;
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

XServer::XServer(const std::string& screen, bool end_with_last_client) {
  int fds[2];
  if (pipe(fds) != 0)
    return;
  std::vector<std::string> arguments = {"Xvfb",   "-displayfd", std::to_string(fds[1]),
                                        "-screen", "0",          screen,
                                        "-nolisten", "tcp"};
  // Left to itself the server resets whenever its last client goes, and a reset closes the
  // connection of a client that came meanwhile (a window started just after a short query).
  arguments.push_back(end_with_last_client ? "-terminate" : "-noreset");
  server_ = std::make_unique<Child>(arguments);
  // While this process held the write end, the read below could never see end of file if the
  // server died without reporting.
  close(fds[1]);
  char number[16] = {};
  // Blocks until the server reports its number, so clients can connect afterwards; "7" and a
  // newline become ":7".
  const ssize_t got = read(fds[0], number, sizeof(number) - 1);
  close(fds[0]);
  if (got > 0)
    display_ = ":" + std::to_string(std::strtol(number, nullptr, 10));
}

std::string XServer::Run(const std::string& command) const {
  // Exporting DISPLAY, rather than prefixing it to the command, covers every stage of a pipeline.
  FILE* pipe =
      popen(("export DISPLAY=" + display_ + "; " + command + " 2>/dev/null").c_str(), "r");
  std::string output;
  char chunk[4096];
  while (size_t n = fread(chunk, 1, sizeof(chunk), pipe))
    output.append(chunk, n);
  pclose(pipe);
  return output;
}

uint32_t XServer::Pixel(int x, int y) const {
  const std::string image = Run("xwd -root -silent | xwdtopnm");
  std::istringstream header(image);
  std::string magic;
  int width = 0, height = 0, max = 0;
  header >> magic >> width >> height >> max;
  // One whitespace byte separates the PPM header from the pixels, which take three bytes each. At
  // width 1024 the pixel (2, 1) begins 3 * (1024 + 2) = 3078 bytes after start.
  const size_t start = static_cast<size_t>(header.tellg()) + 1;
  const size_t at = start + 3 * (static_cast<size_t>(y) * width + x);
  if (magic != "P6" || image.size() < at + 3)
    return 0;
  return uint8_t(image[at]) << 16 | uint8_t(image[at + 1]) << 8 | uint8_t(image[at + 2]);
}

void XServerEnvironment::SetUp() {
  server_ = std::make_unique<XServer>(screen_, true);
  ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
  setenv("DISPLAY", server_->display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
}

void XServerEnvironment::TearDown() {
  // Qt's connection must not outlive the server.
  platform::Application::Shutdown();
  server_.reset();
}

}  // namespace x11_test
