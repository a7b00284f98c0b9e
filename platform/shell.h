#pragma once
// Handing things to the desktop: web addresses, mail, the calculator.
#include <functional>
#include <string>

namespace kw::platform {

// Opens an address of the program's own (its mail link, pages of its help) with the user's
// program, whatever the scheme; false when refused. An address that comes from a file, a
// server or the user goes through OpenWebLink.
bool OpenUrl(const std::string& url);

enum class LinkResult { Opened, Refused, Failed };

// An absolute http or https address with a host: what OpenWebLink opens.
bool IsWebAddress(const std::string& url);
// Opens a web page in the user's browser. Anything but IsWebAddress (file:, javascript:,
// mailto:, a program's own scheme, a relative address) is Refused and never reaches the
// desktop; Failed when the desktop could not open it.
LinkResult OpenWebLink(const std::string& url);
// The message for a refused link, naming it.
std::string RefusedLinkMessage(const std::string& url);

// Starts the first desktop calculator found; false when none is installed.
bool StartCalculator();

// Tests: while set, OpenUrl and OpenWebLink hand the address to this instead of the desktop.
// An empty function restores the desktop.
void SetOpenUrlHook(std::function<bool(const std::string& url)> hook);

}  // namespace kw::platform
