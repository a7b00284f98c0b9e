/*
 * Checks and produces the detached Ed25519 signature that binds an installer's size, SHA-256 and
 * version to the maker's key, and manages the key files used for signing. On the checking side
 * VerifyInstaller runs CheckInstallerBody, CheckPublicKey and ParseInstallerSignature, then
 * verifies the signature over SignedText before it compares byte count, digest and version, so
 * those values only count once the lines carrying them are proven signed. On the signing side
 * CreateKeyFiles or ReadSecretKeyFile supplies a KeyPair, and SignInstaller signs text from the
 * same SignedText, so both sides handle identical bytes. StartSodium precedes every libsodium
 * call; in the Windows build every check and signing step refuses instead.
 */
#include "update/installer_signature.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>
#include <array>
#include <optional>

#include "core/file_io.h"
#include "core/german_format.h"
#include "update/server_config.h"
#include "update/version_info.h"

namespace kw::update {

namespace {

// ParseInstallerSignature compares the first line with this byte for byte and SignedText writes
// it, so changing it makes every published signature fail.
constexpr std::string_view kSignatureHeader = "Kugelwerk-Installer-Signatur 1";
constexpr std::string_view kVersionPrefix = "Version: ";
constexpr std::string_view kBytesPrefix = "Bytes: ";
constexpr std::string_view kShaPrefix = "SHA-256: ";
constexpr std::string_view kSignaturePrefix = "Signatur: ";
constexpr std::string_view kSecretKeyHeader = "Kugelwerk-Signaturschluessel 1";
// These four sizes are libsodium's SHA-256 digest, detached signature, public key and secret key
// sizes; FromHex demands exactly twice as many hex digits.
constexpr std::size_t kShaBytes = 32;
constexpr std::size_t kSignatureBytes = 64;
constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kSecretKeyBytes = 64;
// A real key file is the header line, 128 hex digits and two newlines, far below this limit handed
// to ReadWholeFile.
constexpr std::size_t kMaxSecretKeyFileBytes = 4096;
// At most 12 decimal digits keeps the byte count below 10^12, so the digit-by-digit accumulation
// in ParseInstallerSignature cannot overflow a uint64.
constexpr std::size_t kMaxSizeDigits = 12;

// Appended to refusals raised before the installer was stored; kDeleted is appended instead to
// those from the signature, size, digest and version checks.
const std::string kNotStarted = "Die Installations-Datei wurde nicht gespeichert und nicht gestartet.";
const std::string kDeleted = "Sie wurde gelöscht und nicht gestartet.";

// Two lower-case digits per byte, high nibble first: byte 0xA5 gives "a5". This is the only form
// FromHex accepts when upperToo is false.
std::string ToHex(const std::uint8_t* data, std::size_t n) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

// Returns -1 for anything that is not a hex digit; upper-case A-F count only with upperToo, so the
// signature file must be lower-case while the settings key and a .pub file may use either case.
int HexValue(char c, bool upperToo) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (upperToo && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly 2 * bytes hex digits, else nothing.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex, std::size_t bytes, bool upperToo) {
  // A wrong length returns nothing before any digit is read, e.g. 63 digits for a 32-byte key.
  if (hex.size() != 2 * bytes) return std::nullopt;
  std::vector<std::uint8_t> out(bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    const int hi = HexValue(hex[2 * i], upperToo);
    const int lo = HexValue(hex[2 * i + 1], upperToo);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Each pair combines as hi * 16 + lo: "a5" gives 10 * 16 + 5 = 165.
    out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return out;
}

// Every parse fault of the signature file is wrapped with the file's name and kNotStarted.
Error Damaged(const std::string& why) {
  return Refused("Die Signatur-Datei \"" + std::string(kSignatureFileName) + "\" auf dem Server ist beschädigt oder " +
                 "hat ein unbekanntes Format: " + why + "\r\r" + kNotStarted);
}

// Sets *ok to whether the line begins with prefix and returns the rest; since the rest may be
// empty with *ok true, callers must test *ok rather than the view.
std::string_view LineAfter(std::string_view line, std::string_view prefix, bool* ok) {
  *ok = line.substr(0, prefix.size()) == prefix;
  return *ok ? line.substr(prefix.size()) : std::string_view();
}

#ifdef _WIN32
Error NotInThisBuild() {
  return Refused(
      "Diese Windows-Ausgabe des Programms kann die Signatur der Installations-Datei nicht prüfen. " + kNotStarted +
      "\r\rBitte laden Sie das Update von der Domain \"" + std::string(kMakerDomain) + "\" herunter.");
}

Error SigningNotInThisBuild() {
  return Refused("Signaturen lassen sich mit der Windows-Ausgabe von kugelwerk-cli nicht erstellen (keygen, publish "
                 "--key). Bitte signieren Sie die Installations-Datei unter Linux.");
}
#else
// sodium_init returns 0 on first success, 1 when already initialised and -1 on failure, so only a
// negative result refuses and calling this before every libsodium use is harmless.
Result<void> StartSodium() {
  if (sodium_init() < 0) return Refused("Die Bibliothek libsodium für Signaturen lässt sich nicht starten.");
  return {};
}

// The seed in the first half must give the whole secret key, public key included.
bool IsConsistentSecretKey(const std::vector<std::uint8_t>& sk) {
  // The first 32 bytes of the secret key are the seed; the pair is regenerated from it and all 64
  // bytes compared in constant time, so a file whose public half was altered is rejected, and the
  // regenerated copy is wiped afterwards.
  std::array<std::uint8_t, kPublicKeyBytes> pk{};
  std::array<std::uint8_t, kSecretKeyBytes> again{};
  crypto_sign_seed_keypair(pk.data(), again.data(), sk.data());
  const bool same = sodium_memcmp(again.data(), sk.data(), kSecretKeyBytes) == 0;
  sodium_memzero(again.data(), again.size());
  return same;
}

// A new file only: O_EXCL, so that an existing key is never overwritten, not even in a race.
Result<void> WriteNewFile(const std::string& path, const std::string& text, mode_t mode) {
  // O_EXCL makes open fail with EEXIST when the path exists; the mode applies only to the file
  // created here, filtered by the umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    if (errno == EEXIST)
      return Refused("Die Datei \"" + path + "\" gibt es schon. Ich überschreibe keinen Schlüssel.");
    return IoError("Die Datei \"" + path + "\" kann nicht angelegt werden.");
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // An interrupted write is retried; a zero return is treated as a failure so the loop cannot
    // spin without progress.
    if (n < 0 && errno == EINTR) continue;
    // The partly written file is unlinked so no truncated key file remains.
    if (n <= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return IoError("Die Datei \"" + path + "\" kann nicht geschrieben werden.");
    }
    done += static_cast<std::size_t>(n);
  }
  // fsync before close so the key is on disk before success is reported; either failing removes
  // the file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(path.c_str());
    return IoError("Die Datei \"" + path + "\" kann nicht geschrieben werden.");
  }
  return {};
}
#endif

}  // namespace

bool SignaturesAvailable() {
#ifdef _WIN32
  return false;
#else
  return true;
#endif
}

std::string SignedText(const InstallerSignature& s) {
  return std::string(kSignatureHeader) + "\n" + std::string(kVersionPrefix) + s.version + "\n" +
         std::string(kBytesPrefix) + std::to_string(s.bytes) + "\n" + std::string(kShaPrefix) + s.sha256 + "\n";
}

std::string SignatureFileText(const InstallerSignature& s) {
  return SignedText(s) + std::string(kSignaturePrefix) + s.signature + "\n";
}

// Refuses empty text, text longer than kMaxVersionTextLength, a blank at either end and any byte
// outside printable ASCII 0x20..0x7e, so tabs, newlines and UTF-8 umlauts cannot enter the signed
// lines.
bool IsSignableVersion(std::string_view version) {
  if (version.empty() || version.size() > kMaxVersionTextLength) return false;
  if (version.front() == ' ' || version.back() == ' ') return false;
  return std::all_of(version.begin(), version.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

Result<InstallerSignature> ParseInstallerSignature(const std::vector<std::uint8_t>& file) {
  // The size is checked before anything is scanned.
  if (file.size() > kMaxSignatureFileBytes)
    return Damaged("Sie ist mit " + FormatGroupedInteger(static_cast<std::int64_t>(file.size())) +
                   " Bytes zu groß.");
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  // With the last byte a newline, every find in the loop below succeeds; a missing final newline
  // would make find return npos and wrap `at` back to 0.
  if (text.empty() || text.back() != '\n') return Damaged("Sie endet nicht mit einem Zeilenende.");
  std::vector<std::string_view> lines;
  // Splits at each '\n'; a '\r' stays part of its line, so a file with CRLF endings fails the
  // exact comparisons, and "x\n\n" yields two lines.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() != 5) return Damaged("Sie hat " + std::to_string(lines.size()) + " statt 5 Zeilen.");
  const auto bad = [](int line) { return "Zeile " + std::to_string(line) + " ist nicht, wie sie sein muss."; };
  if (lines[0] != kSignatureHeader) return Damaged(bad(1));

  InstallerSignature s;
  bool ok = false;
  const std::string_view version = LineAfter(lines[1], kVersionPrefix, &ok);
  if (!ok || !IsSignableVersion(version)) return Damaged(bad(2));
  s.version = std::string(version);

  const std::string_view size = LineAfter(lines[2], kBytesPrefix, &ok);
  // One to twelve digits with no leading zero, so "0" is refused and a signed size is never zero.
  if (!ok || size.empty() || size.size() > kMaxSizeDigits || size.front() == '0' ||
      !std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Damaged(bad(3));
  // Accumulates left to right: "123" gives 1, then 12, then 123.
  for (char c : size) s.bytes = s.bytes * 10 + static_cast<std::uint64_t>(c - '0');

  const std::string_view sha = LineAfter(lines[3], kShaPrefix, &ok);
  // Only 64 lower-case hex digits pass; the decoded bytes are discarded and the text is kept as
  // written, to be compared as a string with Sha256Hex's lower-case output.
  if (!ok || !FromHex(sha, kShaBytes, false)) return Damaged(bad(4));
  s.sha256 = std::string(sha);

  const std::string_view signature = LineAfter(lines[4], kSignaturePrefix, &ok);
  // The hex text is kept here and decoded again in VerifyInstaller.
  if (!ok || !FromHex(signature, kSignatureBytes, false)) return Damaged(bad(5));
  s.signature = std::string(signature);
  return s;
}

std::string Sha256Hex(const std::vector<std::uint8_t>& bytes) {
#ifdef _WIN32
  (void)bytes;
  return {};
#else
  // Without libsodium the result is empty, which never equals a parsed 64-digit digest, so a
  // comparison against it fails.
  if (!StartSodium()) return {};
  std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
  return ToHex(digest.data(), digest.size());
#endif
}

Result<std::vector<std::uint8_t>> CheckPublicKey(std::string_view hex) {
#ifdef _WIN32
  // No key helps where nothing can be checked: the installer is not even fetched.
  (void)hex;
  return NotInThisBuild();
#endif
  if (hex.empty())
    return Refused("Updates des Programms brauchen den Prüfschlüssel des Herstellers in den Einstellungen: in der "
                   "Datei \"Einstellungen.ini\" im Abschnitt [Update] als \"Schluessel=\". Dort ist keiner "
                   "eingetragen, darum prüfe ich keine Installations-Datei. " +
                   kNotStarted);
  // Upper- or lower-case hex digits are accepted, exactly 64 of them.
  auto key = FromHex(hex, kPublicKeyBytes, true);
  if (!key)
    return Refused("Der Prüfschlüssel in den Einstellungen (\"Einstellungen.ini\", Abschnitt [Update], "
                   "\"Schluessel=\") ist ungültig: Er muss aus genau " +
                   std::to_string(kPublicKeyHexDigits) + " Hexadezimalziffern (0-9, a-f) bestehen, " +
                   (hex.size() == kPublicKeyHexDigits ? std::string("enthält aber andere Zeichen")
                                                      : "hat aber " + std::to_string(hex.size()) + " Zeichen") +
                   ". " + kNotStarted);
  return *key;
}

Result<void> CheckInstallerBody(const std::vector<std::uint8_t>& installer) {
  std::size_t at = 0;
  // A UTF-8 byte order mark and then ASCII whitespace are skipped; a body of nothing else counts
  // as empty, and if the first other byte is '<' it is taken for HTML, e.g. "\xEF\xBB\xBF
  // <html>".
  if (installer.size() >= 3 && installer[0] == 0xEF && installer[1] == 0xBB && installer[2] == 0xBF) at = 3;
  while (at < installer.size() &&
         (installer[at] == ' ' || installer[at] == '\t' || installer[at] == '\r' || installer[at] == '\n' ||
          installer[at] == '\f' || installer[at] == '\v'))
    ++at;
  if (at == installer.size())
    return Refused("Der Server hat statt der Installations-Datei eine leere Datei geschickt. " + kNotStarted);
  if (installer[at] == '<')
    return Refused("Der Server hat statt der Installations-Datei eine Webseite geschickt (zum Beispiel eine "
                   "Anmelde- oder Fehlerseite). " +
                   kNotStarted);
  return {};
}

Result<std::string> VerifyInstaller(const std::vector<std::uint8_t>& installer,
                                    const std::vector<std::uint8_t>& signatureFile, std::string_view publicKeyHex,
                                    std::string_view runningVersion) {
#ifdef _WIN32
  (void)installer;
  (void)signatureFile;
  (void)publicKeyHex;
  (void)runningVersion;
  return NotInThisBuild();
#else
  // The checks that need no parsing or cryptography come first.
  if (auto body = CheckInstallerBody(installer); !body) return body.error();
  auto key = CheckPublicKey(publicKeyHex);
  if (!key) return key.error();
  auto sig = ParseInstallerSignature(signatureFile);
  if (!sig) return sig.error();
  if (auto started = StartSodium(); !started) return started.error();
  // The signed text is rebuilt from the parsed fields instead of sliced from the file; because the
  // parser accepts only the exact format, the rebuild reproduces the first four lines byte for
  // byte.
  const std::string signedText = SignedText(*sig);
  // ParseInstallerSignature already proved this hex decodes, so dereferencing without a check
  // holds.
  const auto signature = FromHex(sig->signature, kSignatureBytes, false);
  // A nonzero result means the signature does not match the signed text under this public key.
  if (crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(signedText.data()),
                                  signedText.size(), key->data()) != 0)
    return Refused("Die Installations-Datei stammt nicht vom Hersteller: Ihre Signatur passt nicht zum Prüfschlüssel "
                   "in den Einstellungen. " +
                   kDeleted);
  // Size and digest are compared only after the signature, so the values they are compared with
  // are known to be signed.
  if (sig->bytes != installer.size())
    return Refused("Die Installations-Datei ist nicht die vom Hersteller signierte Datei: Sie hat " +
                   FormatGroupedInteger(static_cast<std::int64_t>(installer.size())) + " Bytes, signiert sind " +
                   FormatGroupedInteger(static_cast<std::int64_t>(sig->bytes)) + " Bytes. Sie ist unvollständig "
                   "oder verändert. " + kDeleted);
  if (Sha256Hex(installer) != sig->sha256)
    return Refused("Die Installations-Datei ist nicht die vom Hersteller signierte Datei: Ihr Inhalt wurde "
                   "verändert oder beim Laden beschädigt (die Prüfsumme SHA-256 weicht ab). " +
                   kDeleted);
  // A correctly signed installer of the same or an older version than the running one is still
  // refused.
  if (!IsNewerVersion(runningVersion, sig->version))
    return Refused("Die Installations-Datei bringt die Version " + sig->version + ", installiert ist schon die Version " +
                   std::string(runningVersion) + ". Eine ältere oder dieselbe Version installiere ich nicht. " +
                   kDeleted);
  return sig->version;
#endif
}

Result<KeyPair> MakeKeyPair() {
#ifdef _WIN32
  return SigningNotInThisBuild();
#else
  if (auto started = StartSodium(); !started) return started.error();
  KeyPair keys;
  std::array<std::uint8_t, kPublicKeyBytes> pk{};
  keys.secretKey.resize(kSecretKeyBytes);
  // libsodium fills the 64-byte secret key (seed followed by public key) and the separate 32-byte
  // public key, of which only the hex form is kept.
  crypto_sign_keypair(pk.data(), keys.secretKey.data());
  keys.publicKeyHex = ToHex(pk.data(), pk.size());
  return keys;
#endif
}

std::string SecretKeyFileText(const KeyPair& keys) {
  // Two lines: the header and 128 lower-case hex digits, each ending in "\n".
  return std::string(kSecretKeyHeader) + "\n" + ToHex(keys.secretKey.data(), keys.secretKey.size()) + "\n";
}

Result<KeyPair> ParseSecretKeyFile(const std::vector<std::uint8_t>& file, const std::string& fileName) {
#ifdef _WIN32
  (void)file;
  (void)fileName;
  return SigningNotInThisBuild();
#else
  const std::string named = "Die Datei \"" + fileName + "\"";
  std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  // Trailing CR and LF are stripped only for the public-key test; an empty or all-newline file
  // gives npos, and npos + 1 wraps to 0, an empty view.
  const std::string_view trimmed = text.substr(0, text.find_last_not_of("\r\n") + 1);
  // Tested before the secret-key format so that passing the .pub file gets a message saying which
  // file is needed.
  if (FromHex(trimmed, kPublicKeyBytes, true))
    return Refused(named + " ist ein öffentlicher Schlüssel. Zum Signieren brauche ich den geheimen Schlüssel, den "
                           "\"kugelwerk-cli keygen\" daneben geschrieben hat (derselbe Name ohne \".pub\").");
  const std::string notAKey =
      named + " ist kein geheimer Schlüssel von \"kugelwerk-cli keygen\". Ich signiere nichts und veröffentliche nichts.";
  const std::string header = std::string(kSecretKeyHeader) + "\n";
  // The length must be exactly header, 128 digits and one newline, so CRLF endings or extra lines
  // are refused.
  if (text.size() != header.size() + 2 * kSecretKeyBytes + 1 || text.substr(0, header.size()) != header ||
      text.back() != '\n')
    return Refused(notAKey);
  auto secret = FromHex(text.substr(header.size(), 2 * kSecretKeyBytes), kSecretKeyBytes, false);
  if (!secret) return Refused(notAKey);
  if (auto started = StartSodium(); !started) return started.error();
  // A rejected key is wiped before the refusal returns.
  if (!IsConsistentSecretKey(*secret)) {
    sodium_memzero(secret->data(), secret->size());
    return Refused(notAKey);
  }
  KeyPair keys;
  keys.secretKey = std::move(*secret);
  // In libsodium's secret key the public key follows the 32-byte seed, so its hex is taken from
  // the second half.
  keys.publicKeyHex = ToHex(keys.secretKey.data() + crypto_sign_SEEDBYTES, kPublicKeyBytes);
  return keys;
#endif
}

Result<KeyPair> ReadSecretKeyFile(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return SigningNotInThisBuild();
#else
  if (NoFileAt(path)) return Refused("Die Schlüssel-Datei \"" + path + "\" gibt es nicht. Ich veröffentliche nichts.");
  auto bytes = ReadWholeFile(path, kMaxSecretKeyFileBytes);
  if (!bytes) return bytes.error();
  auto keys = ParseSecretKeyFile(*bytes, FileNameOf(path));
  // The raw file bytes are wiped whether parsing succeeded or not; the returned key is a separate
  // vector built by FromHex.
  sodium_memzero(bytes->data(), bytes->size());
  return keys;
#endif
}

Result<std::string> CreateKeyFiles(const std::string& secretPath) {
#ifdef _WIN32
  (void)secretPath;
  return SigningNotInThisBuild();
#else
  const std::string publicPath = secretPath + ".pub";
  // Both paths are checked before a key is generated; O_EXCL in WriteNewFile still refuses a file
  // that appears in between.
  for (const std::string& path : {secretPath, publicPath})
    if (!NoFileAt(path)) return Refused("Die Datei \"" + path + "\" gibt es schon. Ich überschreibe keinen Schlüssel.");
  auto keys = MakeKeyPair();
  if (!keys) return keys.error();
  std::string secretText = SecretKeyFileText(*keys);
  // 0600 leaves the secret key readable and writable by its owner only.
  auto secretWritten = WriteNewFile(secretPath, secretText, 0600);
  // Both copies of the secret are wiped right after the write, whatever its result; only the
  // public hex is still needed.
  sodium_memzero(secretText.data(), secretText.size());
  sodium_memzero(keys->secretKey.data(), keys->secretKey.size());
  if (!secretWritten) return secretWritten.error();
  // The public key is written second; if that fails the secret file is removed so no half pair is
  // left.
  if (auto written = WriteNewFile(publicPath, keys->publicKeyHex + "\n", 0644); !written) {
    ::unlink(secretPath.c_str());
    return written.error();
  }
  return keys->publicKeyHex;
#endif
}

Result<std::string> SignInstaller(const std::vector<std::uint8_t>& installer, const std::string& version,
                                  const KeyPair& keys) {
#ifdef _WIN32
  (void)installer;
  (void)version;
  (void)keys;
  return SigningNotInThisBuild();
#else
  if (!IsSignableVersion(version))
    return Refused("Die Version \"" + version + "\" lässt sich nicht signieren: Sie muss aus 1 bis " +
                   std::to_string(kMaxVersionTextLength) +
                   " Zeichen ohne Umlaute bestehen und darf nicht mit einem Leerzeichen beginnen oder enden. Ich "
                   "veröffentliche nichts.");
  if (installer.empty()) return Refused("Die Installations-Datei ist leer. Ich veröffentliche nichts.");
  // Anything but libsodium's 64 bytes is refused before it reaches crypto_sign_detached.
  if (keys.secretKey.size() != kSecretKeyBytes) return Refused("Der geheime Schlüssel ist unvollständig.");
  if (auto started = StartSodium(); !started) return started.error();
  InstallerSignature s;
  s.version = version;
  s.bytes = installer.size();
  // Computed after StartSodium succeeded, so the digest is never the empty Windows or failure
  // result.
  s.sha256 = Sha256Hex(installer);
  const std::string signedText = SignedText(s);
  std::array<std::uint8_t, kSignatureBytes> signature{};
  // The signature covers exactly the text VerifyInstaller rebuilds with SignedText; the length
  // output is not needed for a fixed-size detached signature.
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(signedText.data()),
                       signedText.size(), keys.secretKey.data());
  s.signature = ToHex(signature.data(), signature.size());
  return SignatureFileText(s);
#endif
}

}  // namespace kw::update
