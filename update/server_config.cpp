/*
 * Reads the [Update] keys into ServerSettings, checks and normalises the server, FTP and source
 * addresses, and builds single resource addresses from them. All address parsing rests on a few
 * string_view helpers: SchemeOf and AuthorityOf cut an address at "://" and at the next "/", "?"
 * or "#", HostOf strips user info, brackets and port, and WellFormed combines these with a scan
 * for forbidden characters. CheckServerSettings applies the checks to a whole settings object;
 * ResourceUrl and FtpSizeUrl do no checks of their own and only add a missing slash and append.
 * IsLoopbackUrl and IsSafeInstallerUrl decide which installer addresses pass, and InstallerUrl
 * turns plain http to another host into https.
 */
#include "update/server_config.h"

#include <algorithm>
#include <initializer_list>

namespace kw::update {

namespace {

// ASCII only: bytes outside A to Z, including the parts of UTF-8 letters, pass unchanged, so the
// result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCopy(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

// Only blanks and tabs are trimmed; line breaks stay in the text, and WellFormed then refuses them
// as control characters.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Lower-case scheme of "scheme://...", empty without one.
std::string SchemeOf(std::string_view url) {
  const auto colon = url.find("://");
  // Without "://" the scheme is empty, which no scheme list holds, so WellFormed refuses such an
  // address.
  return colon == std::string_view::npos ? std::string() : LowerCopy(url.substr(0, colon));
}

// "user:pw@host:port" of "scheme://user:pw@host:port/path".
std::string_view AuthorityOf(std::string_view url) {
  const auto start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view rest = url.substr(start + 3);
  return rest.substr(0, rest.find_first_of("/?#"));
}

Error BadAddress(std::string_view what, std::string_view text) {
  return Refused("Die " + std::string(what) + " \"" + std::string(text) + "\" ist keine gültige Adresse.\r\rIch breche ab.");
}

// Scheme in `schemes`, a host, no blanks or control characters, no fragment; a query only
// where the address names a file itself (a source), not a folder that paths are added to.
bool WellFormed(std::string_view url, std::initializer_list<std::string_view> schemes, bool query = false) {
  const std::string scheme = SchemeOf(url);
  if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return false;
  if (HostOf(url).empty()) return false;
  // Every byte up to the space and DEL is refused, as are backslash, "#" and, unless query is set,
  // "?"; bytes above 0x7f, as in UTF-8 text, pass.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || (c == '?' && !query) || c == '#' || c == '\\' || c == 0x7f)
      return false;
  return true;
}

std::string WithSlash(std::string_view url) {
  std::string out(url);
  if (out.back() != '/') out += '/';
  return out;
}

}  // namespace

ServerSettings ReadServerSettings(const IniFile& ini) {
  ServerSettings s;
  // A blank value keeps the built-in address; a set one is stored trimmed.
  if (const std::string v = ini.read(ini::kUpdateServer); !Trim(v).empty()) s.server = std::string(Trim(v));
  if (const std::string v = ini.read(ini::kUpdateFtpServer); !Trim(v).empty()) s.ftpServer = std::string(Trim(v));
  // Here the key's presence counts, not its value, so an empty user, password or source list in
  // the file overrides the built-in one.
  if (ini.hasKey(ini::kUpdateFtpUser.section, ini::kUpdateFtpUser.key)) s.ftpUser = ini.read(ini::kUpdateFtpUser);
  if (ini.hasKey(ini::kUpdateFtpPassword.section, ini::kUpdateFtpPassword.key))
    s.ftpPassword = ini.read(ini::kUpdateFtpPassword);
  if (ini.hasKey(ini::kUpdateQuellen.section, ini::kUpdateQuellen.key)) s.sources = SplitSources(ini.read(ini::kUpdateQuellen));
  s.dataTimeoutSeconds = ini.read(ini::kUpdateZeitlimit);
  s.installerTimeoutSeconds = ini.read(ini::kUpdateZeitlimitInstaller);
  s.publicKey = std::string(Trim(ini.read(ini::kUpdateSchluessel)));
  return s;
}

std::vector<std::string> SplitSources(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // Each round skips separators and then takes one run of other characters; trailing separators
  // leave an empty run, which is not added, so " a  b " gives a, b.
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

std::string JoinSources(const std::vector<std::string>& sources) {
  std::string out;
  // Single blanks between entries, none at the ends; for a list from SplitSources, splitting the
  // result again gives the same list.
  for (const std::string& s : sources) out += (out.empty() ? "" : " ") + s;
  return out;
}

Result<std::string> NormaliseServerAddress(std::string_view text) {
  const std::string_view t = Trim(text);
  // The message quotes the text as typed, untrimmed; the stored result is the trimmed address plus
  // a trailing slash.
  if (!WellFormed(t, {"http", "https"})) return BadAddress("Server-Adresse", text);
  return WithSlash(t);
}

Result<std::string> NormaliseFtpAddress(std::string_view text) {
  const std::string_view t = Trim(text);
  const std::string full = t.find("://") == std::string_view::npos ? "ftp://" + std::string(t) : std::string(t);
  if (!WellFormed(full, {"ftp", "ftps"})) return BadAddress("FTP-Adresse", text);
  return WithSlash(full);
}

Result<ServerSettings> CheckServerSettings(ServerSettings settings) {
  // The settings are a copy; on the first bad address the error returns and the caller's settings
  // stay as they were.
  auto server = NormaliseServerAddress(settings.server);
  if (!server) return server.error();
  auto ftp = NormaliseFtpAddress(settings.ftpServer);
  if (!ftp) return ftp.error();
  settings.server = *server;
  settings.ftpServer = *ftp;
  for (const std::string& source : settings.sources)
    if (!WellFormed(source, {"http", "https"}, true)) return BadAddress("Quellen-Adresse", source);
  return settings;
}

std::string ResourceUrl(const ServerSettings& s, std::string_view path) { return WithSlash(s.server) + std::string(path); }

std::string FtpSizeUrl(const ServerSettings& s, std::string_view fileName) {
  return WithSlash(s.ftpServer) + kFtpDownloadsFolder + std::string(fileName);
}

std::string HostOf(std::string_view url) {
  std::string_view authority = AuthorityOf(url);
  // The last "@" ends the user info, so an "@" inside the password does not cut it short.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // Bracketed host: "[::1]:8080" gives "::1"; without a closing bracket the host is empty.
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    return close == std::string_view::npos ? std::string() : LowerCopy(authority.substr(1, close - 1));
  }
  // Cutting at the first ":" drops the port: "Host:8080" gives "host".
  return LowerCopy(authority.substr(0, authority.find(':')));
}

bool IsLoopbackUrl(std::string_view url) {
  const std::string host = HostOf(url);
  if (host == "localhost" || host == "::1") return true;
  // 127.x.y.z written as four decimal parts.
  if (host.rfind("127.", 0) != 0) return false;
  int parts = 0;
  std::size_t digits = 0;
  for (char c : host) {
    if (c == '.') {
      if (digits == 0 || digits > 3) return false;
      ++parts;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return parts == 3 && digits > 0 && digits <= 3;
}

bool IsSafeInstallerUrl(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  // Plain http passes only to a loopback host; ftp and any other scheme fail.
  return scheme == "https" || (scheme == "http" && IsLoopbackUrl(url));
}

std::string InstallerUrl(const ServerSettings& s) {
  std::string url = ResourceUrl(s, kServerInstallerPath);
  if (!IsSafeInstallerUrl(url) && SchemeOf(url) == "http") url = "https" + url.substr(4);
  return url;
}

}  // namespace kw::update
