// One GET through the blocking transport in a process of its own, so that a test can read the
// peak memory of the download alone.
//   transport_probe URL MAX_BYTES TOTAL_LIMIT_MS [BUSY_MS]
// BUSY_MS: the first progress report holds the event loop this long, as a busy window would.
// Prints "ok BYTES" or the error message; exit code 0 only for ok.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "platform/network_transport.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: transport_probe URL MAX_BYTES TOTAL_LIMIT_MS [BUSY_MS]\n";
    return 2;
  }
  kw::update::GetRequest request;
  request.url = argv[1];
  request.maxBytes = std::stoull(argv[2]);
  request.totalTimeout = std::chrono::milliseconds(std::stoll(argv[3]));
  const std::chrono::milliseconds busy(argc == 5 ? std::stoll(argv[4]) : 0);
  bool first = true;
  const kw::update::ProgressFn progress = [&](std::int64_t, std::int64_t) {
    if (first) std::this_thread::sleep_for(busy);
    first = false;
  };
  auto transport = kw::platform::MakeBlockingTransport();
  const kw::update::GetReply reply = transport->get(request, progress, nullptr);
  if (reply.ok) {
    std::cout << "ok " << reply.bytes.size() << std::flush;
    return 0;
  }
  std::cout << reply.error << std::flush;
  return 1;
}
